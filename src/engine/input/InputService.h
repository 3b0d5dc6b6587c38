// The per-engine input state behind Input and InputSimulator: a queue of injected events and the
// state of the current frame, rebuilt at FramePhase::Input.
// Per-engine service: created on first use, destroyed with the engine.
//
// A service that must see the frame's input in the same phase (shape pointer events, the interface's
// event system) takes this service first, so its own Input hook runs after this one.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/scene/EngineService.h"

#include <deque>
#include <functional>
#include <set>
#include <vector>

namespace engine {

class InputService : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::Input;

    InputService();
    ~InputService() override;

    enum class EventKind { Down, Move, Up, Cancel, Hover, Leave, KeyDown, KeyUp };
    struct InputEvent {
        EventKind kind;
        int fingerId = 0;
        Vector2 position;
        KeyCode key = KeyCode::Return;
    };
    void Enqueue(const InputEvent& event) { pending_.push_back(event); }
    bool HasPending() const { return !pending_.empty(); }
    void ClearPending() { pending_.clear(); }

    // Builds this frame's state from last frame's and the queued events.
    void Deliver();

    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    int primaryFingerId() const { return primaryId_; }
    bool primaryWentDown() const { return primaryDown_; }
    bool primaryHeld() const { return primaryHeld_; }
    bool primaryWentUp() const { return primaryUp_; }
    // The primary finger's release this frame was a cancellation (the system took the touch away).
    bool primaryCanceled() const { return primaryCanceled_; }
    Vector2 pointerPosition() const { return pointer_; }
    // A finger is down (or just went up), or a mouse hovers over the screen.
    bool pointerPresent() const { return primaryId_ >= 0 || hovering_; }
    bool KeyHeld(KeyCode key) const { return keysHeld_.contains(key); }
    bool KeyWentDown(KeyCode key) const { return keysDown_.contains(key); }
    bool KeyWentUp(KeyCode key) const { return keysUp_.contains(key); }

    // Whether the touch went down on the interface and so belongs to it until its release (-1: the
    // primary pointer). The interface's event system answers through the claim it sets here: the 2D
    // world asks this service, so it needs nothing of the interface above it. False while no claim is set.
    bool TouchTakenByInterface(int fingerId = -1) const { return touchClaim_ && touchClaim_(fingerId); }
    void SetTouchClaim(std::function<bool(int fingerId)> claim) { touchClaim_ = std::move(claim); }

private:
    // Applies one event; false when it has to wait for a later frame.
    bool Apply(const InputEvent& event, std::set<int>& closedFingers, std::set<KeyCode>& closedKeys);
    Touch* FindTouchMutable(int fingerId);

    HookId hook_ = 0;
    std::deque<InputEvent> pending_;
    std::vector<Touch> touches_;
    int primaryId_ = -1;
    bool primaryDown_ = false;
    bool primaryHeld_ = false;
    bool primaryUp_ = false;
    bool primaryCanceled_ = false;
    Vector2 pointer_;
    bool hovering_ = false;
    std::set<KeyCode> keysHeld_, keysDown_, keysUp_;
    std::function<bool(int fingerId)> touchClaim_;
};

} // namespace engine
