// A sample scene component that drives the task timer from the keyboard: S starts, C reads, E ends.
#include "gameservices/samples/VornDurationSample.h"

#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Engine.h"
#include "gameservices/analytics/VornAnalytics.h"
#include "gameservices/core/VornCore.h"
#include "gameservices/duration/VornTaskQuestDuration.h"

namespace Vorn {

// Turns key presses into task log calls for the first task name and prints the result. Awake hooks
// the pause notice and OnDestroy unhooks it by the stored id. Start launches a coroutine that ends
// at login, but Update does not wait for it, so keys are handled before login as well.
void VornDurationSample::Awake() {
    engine::Log::Info(engine::DataFolder::Root().string());
    // The lambda holds a bare this, so the subscription must not outlast the component: it is tied
    // to Lifetime() and also dropped by id in OnDestroy.
    pauseSubscription_ = engine::Engine::Current().pauseNotice().Subscribe(
        [this](bool paused) { OnApplicationPause(paused); }, Lifetime());
}

void VornDurationSample::Start() {
    StartCoroutine(WaitForLogin());
}

engine::Routine VornDurationSample::WaitForLogin() {
    // A client that does not exist yet counts as not logged in, so this may start before the
    // client does.
    co_await engine::WaitUntil{[] {
        VornCoreBase* core = VornCoreBase::GetInstance();
        return core && core->IsLoggedIn();
    }};
}

void VornDurationSample::Update() {
    // The list is public and may be emptied; taskNames[0] would then be undefined.
    if (taskNames.empty()) return;
    const std::string& task = taskNames[0];
    // One key per frame, in this order.
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
        VornAnalytics::TaskQuestLog(currentLevel, task, 1, TaskQuestStatus::start, "", "", "");
        engine::Log::Info("Start Quest: " + task);
    } else if (engine::Input::GetKeyDown(engine::KeyCode::C)) {
        VornAnalytics::TaskQuestLog(currentLevel, task, 1, TaskQuestStatus::candone, "", "", "");
        engine::Log::Info(engine::DotNetFormat::Format("Done Quest: {0} - {1}s", task,
                                                       VornTaskQuestDuration::GetTaskDuration(task)));
    } else if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
        VornAnalytics::TaskQuestLog(currentLevel, task, 1, TaskQuestStatus::done, "", "", "");
        // The task log has already ended the timer, so this shows 0.
        engine::Log::Info(engine::DotNetFormat::Format("Done Quest: {0} - {1}s", task,
                                                       VornTaskQuestDuration::GetTaskDuration(task)));
    } else {
        return;
    }
    // Reached only after a handled key, since the last branch returns.
    ++taskIndex;
}

void VornDurationSample::OnDestroy() {
    // The check keeps Current() from being called when there is no engine.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().pauseNotice().Unsubscribe(pauseSubscription_);
}

void VornDurationSample::OnApplicationPause(bool pauseStatus) {
    engine::Log::Info(std::string("OnApplicationPause: ") + (pauseStatus ? "True" : "False"));
}

} // namespace Vorn
