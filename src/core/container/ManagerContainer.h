// The one object that survives every scene change: holds the persistent managers and starts them.
#pragma once

#include "core/container/CoroutineHost.h"
#include "core/container/GameManager.h"
#include "core/container/ManagerGroup.h"
#include "core/frame/IPLayerValidionChecker.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace game {

class ManagerContainer : public engine::Component, public IPLayerValidionChecker {
public:
    // The first container that woke; none before the splash scene woke (or once it was destroyed).
    static ManagerContainer* Instance() { return instance_.Get(); }

    // Scene data: the order of start-up.
    std::vector<ManagerGroup> managerGroups;

    bool HasInit() const { return hasInit_; }
    bool IsValid() override { return hasInit_; }

    // The manager registered under exactly T; none when no manager is registered under T.
    template <class T> T* GetManager() const {
        auto it = managerDictionary_.find(std::type_index(typeid(T)));
        if (it == managerDictionary_.end()) return nullptr;
        auto* typed = dynamic_cast<T*>(it->second);
        if (typed == nullptr) {
            throw std::logic_error(std::string("the manager registered under ") + typeid(T).name() +
                                   " is of another type");
        }
        return typed;
    }

    // The live container's manager registered under exactly T; none while no container exists, so
    // components that outlive the container (or wake before it) can ask safely.
    template <class T> static T* FindManager() {
        ManagerContainer* container = Instance();
        return container != nullptr ? container->GetManager<T>() : nullptr;
    }

    // `isCrossScene` true runs on "CoroutineHolder", whose routines all stop at the next scene unload;
    // false runs on "CoroutineHolderCrossScene", which keeps it across scene changes. No routine: none.
    engine::RoutineHandle StartCoroutine(engine::Routine routine, bool isCrossScene);
    // Runs the action once after `delay` seconds of game time (`followTimeScale`) or real time.
    engine::RoutineHandle DelayInvoke(std::function<void()> action, float delay, bool followTimeScale,
                                      bool isCrossScene);

    CoroutineHost* routineHolder() const { return routineHolder_.Get(); }
    CoroutineHost* routineHolderCrossScene() const { return routineHolderCrossScene_.Get(); }

    // The play button: once every group is initialised, the scene controller changes to island 1
    // (both scenes from bundles); before that nothing.
    void OnClickPlay();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartupRoutine();
    CoroutineHost* CreateHolder(const char* name);

    static engine::WeakRef<ManagerContainer> instance_;
    std::unordered_map<std::type_index, GameManager*> managerDictionary_;
    engine::WeakRef<CoroutineHost> routineHolder_;
    engine::WeakRef<CoroutineHost> routineHolderCrossScene_;
    engine::Event<const std::string&>::Token unloadToken_ = 0;
    bool hasInit_ = false;
};

} // namespace game
