// Performs every change of scene.
#pragma once

#include "core/SceneService.h"

#include <string>

namespace game {

class SceneController : public SceneService<SceneController> {
public:
    // Loads the scene as the only one (survivors excepted), active once loaded; remembered as the current scene.
    void LoadSceneInstantly(const std::string& sceneName);
    const std::string& currentScene() const { return currentScene_; }

    // The lock of the changes from a built-in scene.
    bool canLoadScene = true;

    void Update() override;

protected:
    void OnRegistration() override;

private:
    std::string currentScene_;
};

} // namespace game
