// A behaviour attached to a scene object: lifecycle calls, routines and timed invocation by name.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lower runs first among the lifecycle calls of one frame or one construction; equal: scene order.
    // Read once, when the component is attached.
    virtual int ExecutionOrder() const { return 0; }

    // Lifecycle. Awake and OnEnable of a scene's or template's objects run after the whole tree exists.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs the routine's first step now; the main loop resumes the rest. The routine ends when this
    // component is destroyed or its object deactivated. Empty routine or inactive object: none.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Timed invocation of a registered method by name, in game time.
    void Invoke(const std::string& method, double delay);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool HasMethod(const std::string& method) const { return methods_.count(method) != 0; }
    // Calls a registered method now (false when no method has that name).
    bool CallMethod(const std::string& method);

    // Liveness token for subscriptions: expires when this component is freed.
    std::weak_ptr<const void> Lifetime() const { return weak_from_this(); }

protected:
    // Makes a member callable by name for Invoke.
    void RegisterMethod(std::string name, std::function<void()> method);

private:
    friend class Engine;
    friend class GameObject;
    // The per-frame passes a component takes part in: those whose call its class declares (set when it is
    // added to its object; a component made some other way takes part in both).
    static constexpr uint8_t kUpdatePass = 1;
    static constexpr uint8_t kLateUpdatePass = 2;
    GameObject* gameObject_ = nullptr;
    int executionOrder_ = 0;
    uint8_t passes_ = kUpdatePass | kLateUpdatePass;
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool inBatch_ = false;
    std::unordered_map<std::string, std::function<void()>> methods_;
    static constexpr std::size_t kFirstRoutinesPrune = 8;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::size_t routinesPruneAt_ = kFirstRoutinesPrune; // the list's size at which ended ones are dropped
};

} // namespace engine
