// The manager container: registration, group-by-group start-up, and its two routine holders.
#include "core/container/ManagerContainer.h"

#include "core/frame/SceneLoader.h"
#include "core/ids/Constants.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"

namespace game {

// Brings the persistent managers up and runs routines handed to it. Start launches StartupRoutine,
// which creates two holder objects, registers the managers by type and then initialises them group
// by group. hasInit_ turns true only at the end and gates the play button. StartCoroutine and
// DelayInvoke need the holders, so they work only once StartupRoutine has begun; a scene unload
// stops the routines of one holder and leaves the other's running.
engine::WeakRef<ManagerContainer> ManagerContainer::instance_;

void ManagerContainer::Awake() {
    // The first container to wake keeps the slot; a later one takes it only if that one is gone.
    if (instance_.Get() == nullptr) instance_ = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // Routines on the scene-bound holder end with any scene unload: an island, the overlay, the splash.
    engine::WeakRef<ManagerContainer> self(this);
    unloadToken_ = engine::Engine::Current().sceneUnloaded().Subscribe(
        [self](const std::string&) {
            if (auto* container = self.Get()) {
                if (auto* holder = container->routineHolder_.Get()) holder->StopAllCoroutines();
            }
        },
        Lifetime());
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void ManagerContainer::OnDestroy() {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().sceneUnloaded().Unsubscribe(unloadToken_);
}

void ManagerContainer::OnClickPlay() {
    if (!hasInit_) return;
    SceneLoader* scenes = SceneLoader::Slot().Get();
    if (scenes == nullptr) {
        engine::Log::Error("play pressed without a scene controller");
        return;
    }
    scenes->LoadScene(Constants::SceneName::GetMapName(1), true, true);
}

void ManagerContainer::Start() {
    // The qualified call runs this on the container itself; its own StartCoroutine needs the
    // holders, which StartupRoutine has yet to create.
    Component::StartCoroutine(StartupRoutine());
}

CoroutineHost* ManagerContainer::CreateHolder(const char* name) {
    auto* holder = engine::GameObject::Create(name, gameObject());
    return holder->AddComponent<CoroutineHost>();
}

engine::Routine ManagerContainer::StartupRoutine() {
    hasInit_ = false;
    routineHolder_ = CreateHolder("CoroutineHolder");
    routineHolderCrossScene_ = CreateHolder("CoroutineHolderCrossScene");

    // Every manager is registered before the first Initialize, so any manager can look up any other.
    for (const auto& group : managerGroups) {
        for (const auto& manager : group.managers) {
            if (!manager) continue;
            const std::type_index type = manager->GetManagerType();
            // emplace refuses a type already present. Stopping here leaves hasInit_ false and no
            // manager initialised, so the play button does nothing.
            if (!managerDictionary_.emplace(type, manager.get()).second) {
                engine::Log::Error(std::string("ManagerContainer: two managers are registered under ") +
                                   type.name() + "; start-up stops here");
                co_return;
            }
        }
    }
    for (const auto& group : managerGroups) {
        for (const auto& manager : group.managers) {
            if (manager) manager->Initialize();
        }
        // A frame passes after each group, which spreads the work: three groups and the wait below
        // take four frames.
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    hasInit_ = true;
}

engine::RoutineHandle ManagerContainer::StartCoroutine(engine::Routine routine, bool isCrossScene) {
    if (routine.IsEmpty()) return {};
    CoroutineHost* holder = isCrossScene ? routineHolder_.Get() : routineHolderCrossScene_.Get();
    // Null until StartupRoutine has made the holders; the caller then gets an empty handle and the
    // routine does not run.
    if (holder == nullptr) {
        engine::Log::Error("ManagerContainer: routine holders do not exist before start-up");
        return {};
    }
    return holder->StartCoroutine(std::move(routine));
}

namespace {
// Takes its arguments by value, since the coroutine outlives the call and references to the
// caller's variables could dangle.
engine::Routine DelayedAction(std::function<void()> action, float delay, bool followTimeScale) {
    if (followTimeScale) {
        co_await engine::WaitSeconds{delay};
    } else {
        co_await engine::WaitSecondsRealtime{delay};
    }
    if (action) action();
}
} // namespace

engine::RoutineHandle ManagerContainer::DelayInvoke(std::function<void()> action, float delay,
                                                    bool followTimeScale, bool isCrossScene) {
    return StartCoroutine(DelayedAction(std::move(action), delay, followTimeScale), isCrossScene);
}

} // namespace game
