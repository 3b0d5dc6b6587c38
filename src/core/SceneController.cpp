// Scene changes.
#include "core/SceneController.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WeakRef.h"

namespace game {

// Sets the time scale to normal at registration, requests 60 frames per second on every update,
// and records a scene's name once its load completes.
void SceneController::OnRegistration() { engine::Time::SetTimeScale(1); }

void SceneController::Update() { engine::Application::SetTargetFrameRate(60); }

void SceneController::LoadSceneInstantly(const std::string& sceneName) {
    auto operation = engine::Engine::Current().LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    // The load can outlive this controller, so the callback holds a weak reference.
    engine::WeakRef<SceneController> self(this);
    operation->OnCompleted([self, sceneName] {
        if (auto* controller = self.Get()) controller->currentScene_ = sceneName;
    });
}

} // namespace game
