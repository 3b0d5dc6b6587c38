// The delayed saver.
#include "data/save/DataControllerDelaySaver.h"

#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace game {

void DataControllerDelaySaver::Init(SaveAction onLateUpdate, PauseAction onPause) {
    onLateUpdate_ = std::move(onLateUpdate);
    onPause_ = std::move(onPause);
    LocalDataTimeStamp = engine::Time::time();
}

void DataControllerDelaySaver::Awake() {
    pauseToken_ = engine::Application::pauseNotice().Subscribe(
        [this](bool paused) { OnApplicationPause(paused); }, Lifetime());
}

void DataControllerDelaySaver::OnDestroy() {
    if (engine::Engine::HasCurrent()) engine::Application::pauseNotice().Unsubscribe(pauseToken_);
}

void DataControllerDelaySaver::LateUpdate() {
    // The stamp moves only when something was written (the manager sets it), so a change after a quiet spell
    // is written within a frame and later ones wait out the interval after that write.
    if (onLateUpdate_ && engine::Time::time() - LocalDataTimeStamp > 5.0) onLateUpdate_(false);
}

void DataControllerDelaySaver::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (onPause_) onPause_();
    if (onLateUpdate_) onLateUpdate_(true);
}

} // namespace game
