// Scene loading by name, for game code: forwards to the running engine.
#pragma once

#include "engine/scene/Engine.h"

namespace engine {

// Gives game code static calls that keep no state of their own: each looks up Engine::Current()
// afresh and passes its arguments straight on. An engine therefore has to be current before a call
// is made. Whatever is returned comes from the engine that was current at that moment, so ask
// again after a change of engine instead of keeping a pointer or event reference.
struct SceneManager {
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        Engine::Current().LoadScene(name, mode);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single) {
        return Engine::Current().LoadSceneAsync(name, mode);
    }
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name) {
        return Engine::Current().UnloadSceneAsync(name);
    }
    static Scene* GetActiveScene() { return Engine::Current().activeScene(); }
    static bool SetActiveScene(const std::string& name) { return Engine::Current().SetActiveScene(name); }
    static Scene* GetSceneByName(const std::string& name) { return Engine::Current().GetSceneByName(name); }
    static int sceneCount() { return Engine::Current().sceneCount(); }
    static Event<const std::string&>& sceneLoaded() { return Engine::Current().sceneLoaded(); }
    static Event<const std::string&>& sceneUnloaded() { return Engine::Current().sceneUnloaded(); }
};

} // namespace engine
