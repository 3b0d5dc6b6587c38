// The main loop: one Step(dt) runs exactly one frame; tests step it by hand.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/EngineService.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneChanges.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;
class AsyncOperation;

enum class LoadSceneMode { Single, Additive };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; there is exactly one at a time.
    static Engine& Current();
    static bool HasCurrent();

    // One frame: time advance (game time scaled, real time not), input, main-thread work, Start of new
    // components, Update, routine resumption, timed invocations, LateUpdate, end-of-frame routine waits,
    // destruction of what was marked, then pending scene loads and asynchronous instantiations.
    void Step(double dt);
    void RunFrames(int frames);      // at the target frame rate
    void RunSeconds(double seconds); // whole frames at the target frame rate
    double FrameDuration() const;    // 1 / target frame rate

    // Time.
    int64_t frameCount() const { return frameCount_; }
    double time() const { return time_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
    bool InFrame() const { return inFrame_; }

    // Hooks run at a fixed point of every frame, in registration order.
    using HookId = engine::HookId;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    // The engine's service of type T, created on first use; destroyed with the engine at T::kTeardownStage.
    template <class T> T& Service() {
        static_assert(std::is_base_of_v<EngineService, T>);
        if (T* found = FindService<T>()) return *found;
        auto created = std::make_unique<T>();
        T& ref = *created;
        services_.push_back({std::type_index(typeid(T)), T::kTeardownStage, std::move(created)});
        return ref;
    }
    template <class T> T* FindService() {
        for (auto& slot : services_) {
            if (slot.type == std::type_index(typeid(T))) return static_cast<T*>(slot.service.get());
        }
        return nullptr;
    }

    // What moved or changed shape since the caches last looked (shapes, the interface's lists).
    SceneChanges& sceneChanges() { return changes_; }

    // Application notices.
    Event<bool>& pauseNotice() { return pauseNotice_; }
    Event<>& quitNotice() { return quitNotice_; }
    void SetPaused(bool paused);
    bool isPaused() const { return paused_; }
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Scenes.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Takes effect at the end of the current frame (at once when called between frames).
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    bool SetActiveScene(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const;                   // loaded scenes, the survivors' scene not counted
    std::vector<Scene*> loadedScenes() const; // in load order, survivors' scene last (when it has objects)
    Scene* survivorScene() { return survivors_.get(); }
    Event<const std::string&>& sceneLoaded() { return sceneLoaded_; }
    Event<const std::string&>& sceneUnloaded() { return sceneUnloaded_; }

    // Templates: builders that create an object tree under a parent and return its root.
    using TemplateBuilder = std::function<GameObject*(GameObject* parent)>;
    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const;
    GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    // Creates it on a later frame and then calls `done` with the root (none when the template is
    // unknown or the parent was destroyed in the meantime).
    void InstantiateAsync(const std::string& name, GameObject* parent, std::function<void(GameObject*)> done);

    // Every live component of type T in the loaded scenes, in scene order, and the first of them. Defined in
    // FindObjectsOfType.h, since they walk the scene graph: include it where you call them.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;

    // Internal: used by scene objects.
    void OnComponentAttached(Component* component);
    void OnActivated(GameObject* root);
    void OnDeactivated(GameObject* root);
    void OnComponentEnabledChanged(Component* component);
    void MarkForDestroy(Object* object);
    Scene* SceneForNewObject() const;
    uint64_t NextSequence() { return ++sequence_; }
    void StartRoutine(const std::shared_ptr<RoutineState>& state);
    void ScheduleInvoke(Component* host, const std::string& method, double delay);
    void CancelInvokes(Component* host, const std::string* method);
    bool IsInvoking(const Component* host, const std::string& method) const;
    // Runs a construction batch: Awake and OnEnable of what `build` creates run after it returns.
    void Construct(const std::function<void()>& build);

private:
    struct ServiceSlot {
        std::type_index type;
        TeardownStage stage;
        std::unique_ptr<EngineService> service;
    };
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };
    struct Invocation {
        Component* host;
        std::weak_ptr<const void> lifetime;
        std::string method;
        double due;
        int64_t frameSet;
        uint64_t sequence;
    };
    struct SceneOp {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        int64_t requestFrame;
    };
    struct PendingInstantiate {
        std::string name;
        std::weak_ptr<const Object> parent;
        GameObject* parentRaw;
        bool hadParent;
        std::function<void(GameObject*)> done;
        int64_t requestFrame;
    };

    void DestroyServices();
    void RunHooks(FramePhase phase);
    void RunStartPass();
    void RunUpdatePass(bool late);
    void JoinUpdatePasses(Component* component);
    static bool ComesBefore(const Component* a, const Component* b);
    static void InsertInOrder(std::vector<Component*>& list, Component* component);
    static void SortInOrder(std::vector<Component*>& list);
    void ResumeRoutines(bool endOfFrame);
    bool ResumeOne(const std::shared_ptr<RoutineState>& state);
    static void NoteWaiter(RoutineState& awaited, const std::shared_ptr<RoutineState>& waiter);
    void RunInvocations();
    void FlushDestroyed();
    void DestroyNow(Object* object);
    void DestroyGameObjectTree(GameObject* go, bool wasActive);
    void RunSceneOps();
    void DoLoadScene(const std::string& name, LoadSceneMode mode);
    void DoUnloadScene(Scene* scene);
    void ProcessBatch(std::vector<Component*> batch);
    void CallGuarded(Component* c, void (Component::*fn)(), const char* what);
    void RemoveDeadComponents();
    template <class T>
    static void CollectTree(const GameObject* go, std::vector<T*>& out, bool includeInactive);

    static Engine* current_;

    int64_t frameCount_ = 0;
    double time_ = 0;
    double deltaTime_ = 0;
    double unscaledTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double timeScale_ = 1;
    int targetFrameRate_ = 60;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    uint64_t sequence_ = 0;

    std::vector<Hook> hooks_;
    HookId lastHook_ = 0;
    std::vector<ServiceSlot> services_; // in creation order

    // The components whose class has its own Update (LateUpdate), in (execution order, creation) order;
    // the others' calls would do nothing. Dead ones are removed at the flush.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> addedWhileIterating_;
    int iterating_ = 0;
    bool componentsDirty_ = false;
    std::vector<Component*> startQueue_;
    std::vector<std::vector<Component*>> batches_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invocation> invocations_;
    std::vector<std::weak_ptr<Object>> destroyQueue_;
    std::vector<std::shared_ptr<void>> graveyard_; // destroyed, kept until the lists forget them

    std::map<std::string, SceneBuilder> sceneBuilders_;
    std::map<std::string, TemplateBuilder> templates_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    int lastSceneHandle_ = 0;
    std::vector<SceneOp> sceneOps_;
    std::vector<PendingInstantiate> pendingInstantiates_;

    SceneChanges changes_;
    Event<bool> pauseNotice_;
    Event<> quitNotice_;
    Event<const std::string&> sceneLoaded_;
    Event<const std::string&> sceneUnloaded_;
};

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Runs at completion (at once when already complete).
    void OnCompleted(std::function<void()> callback);

private:
    friend class Engine;
    void Complete();
    float progress_ = 0;
    bool done_ = false;
    std::vector<std::function<void()>> callbacks_;
};

} // namespace engine
