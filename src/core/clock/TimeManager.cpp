// The game clock.
#include "core/clock/TimeManager.h"

#include "BuildSettings.h"
#include "core/clock/PlayTimeRecord.h"
#include "core/clock/RemoteVersionSettings.h"
#include "core/clock/ServerClock.h"
#include "core/frame/SceneLoader.h"
#include "core/text/GameUtils.h"
#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WallClock.h"
#include "engine/services/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

// Keeps a static seconds counter that is set from a server reply and then advanced by a routine,
// which also raises the new-day event. Start and each resume launch a fetch; its success goes to
// UpdateTime, which restarts the routines, checks for a forced update and may load the Reset scene
// after a long absence, while its failure only logs and shows a prompt. Counter, offset, last-seen
// time and listeners are static and outlive the component, so a fresh run has to clear them here;
// isValid and the routine handles belong to the instance.
void TimeManager::ResetForNewRun() {
    unixTimeNow = 0;
    alterTime = 0;
    loginTime = 0;
    hasInit = false;
    onNewDay.clear();
    newDaysRaised = 0;
}

void TimeManager::SubscribeNewDayEvent(std::function<void()> action, std::weak_ptr<const void> owner) {
    if (!action) return;
    // Read before the move below, which empties owner. An empty weak_ptr counts as expired, so
    // without this flag RaiseNewDay would drop listeners that never had an owner.
    const bool hasOwner = !owner.expired();
    onNewDay.push_back({std::move(action), std::move(owner), hasOwner});
}

void TimeManager::RaiseNewDay() {
    ++newDaysRaised;
    std::erase_if(onNewDay, [](const Listener& l) { return l.hasOwner && l.owner.expired(); });
    const auto listeners = onNewDay; // a listener may subscribe another
    for (const auto& listener : listeners) {
        // Checked again because an earlier listener in this round may have freed this one's owner.
        if (listener.hasOwner && listener.owner.expired()) continue;
        // One throwing listener must not keep the later ones from running or end the counter
        // routine that raised the event.
        try {
            listener.action();
        } catch (...) {
            engine::Log::Exception("new-day listener", std::current_exception());
        }
    }
}

void TimeManager::Start() {
    isValid = false;
    ShowPrompt(false, true);
    hasInit = false;
    RestartFetch();
    playTimeRoutine_ = StartCoroutine(PlayTime());
    engine::WeakRef<TimeManager> self(this);
    pauseToken_ = engine::Application::pauseNotice().Subscribe(
        [self](bool paused) {
            TimeManager* clock = self.Get();
            if (clock == nullptr) return;
            if (paused) {
                loginTime = UnixTimeNow();
            } else {
                clock->RestartFetch();
            }
        },
        Lifetime());
}

void TimeManager::OnDestroy() {
    SceneService<TimeManager>::OnDestroy();
    if (engine::Engine::HasCurrent()) engine::Application::pauseNotice().Unsubscribe(pauseToken_);
}

void TimeManager::RestartFetch() {
    // Ends a fetch still waiting for the server clock, so repeated resumes do not pile up polling
    // loops.
    fetchRoutine_.Stop();
    fetchRoutine_ = StartCoroutine(FetchServerTime());
}

engine::Routine TimeManager::FetchServerTime() {
    while (ServerClock::Slot().Get() == nullptr)
        co_await engine::WaitSecondsRealtime{0.1};
    engine::WeakRef<TimeManager> self(this);
    ServerClock::Slot().Get()->GetServerTime(
        [self](int32_t time) {
            if (auto* clock = self.Get()) clock->UpdateTime(time);
        },
        [self](const std::string& message) {
            if (auto* clock = self.Get()) clock->OnFailToRetrieve(message);
        });
}

engine::Routine TimeManager::SecondCounter() {
    // The day to compare with is taken at the start, so starting the counter raises no new day by
    // itself; only a date change seen on a later tick does.
    int32_t date = engine::TimeUtil::DateKey(UnixTimeNow());
    unixTimeNow += 1;
    co_await engine::WaitSecondsRealtime{1};
    for (;;) {
        const int32_t today = engine::TimeUtil::DateKey(UnixTimeNow());
        if (today != date) {
            RaiseNewDay();
            date = today;
        }
        unixTimeNow += 1;
        co_await engine::WaitSecondsRealtime{1};
    }
}

engine::Routine TimeManager::PlayTime() {
    for (;;) {
        co_await engine::WaitSeconds{60};
        if (PlayTimeRecord* record = PlayTimeRecord::Slot().Get()) record->AddPlayMinute();
    }
}

void TimeManager::UpdateTime(int32_t time) {
    isValid = true;
    hasInit = true;
    ShowPrompt(false, false);
    unixTimeNow = time;
    // Stops the routines of this component, so a second synchronisation does not leave two
    // counters each adding a second. The play-time routine ends too and begins a fresh 60-second
    // wait.
    StopAllCoroutines();
    counterRoutine_ = StartCoroutine(SecondCounter());
    playTimeRoutine_ = StartCoroutine(PlayTime());
    // Comes after the prompt is hidden and isValid set, since a forced update has to show the
    // prompt again and clear isValid.
    CheckVersion();

    engine::Scene* active = engine::Engine::Current().activeScene();
    std::string sceneName = active ? active->name() : "";
    std::transform(sceneName.begin(), sceneName.end(), sceneName.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // A loginTime of 0 means no earlier pause or synchronisation, so there is no absence to
    // measure. With loginTime 1000000, a time of 1018000 is exactly 18000 later and stays; 1018001
    // loads Reset.
    if (sceneName.find("map") != std::string::npos && loginTime > 0 &&
        UnixTimeNow() - loginTime > AWAY_RESET_SECONDS) {
        if (auto* controller = SceneLoader::Slot().Get()) {
            controller->LoadSceneInstantly("Reset");
        } else {
            engine::Log::Error("TimeManager: no scene controller to load Reset");
        }
    }
    loginTime = UnixTimeNow();
}

namespace {
// major * 1000000 + minor * 1000 + patch of "1.4.12b57"; none when it does not have three numbers.
std::optional<int64_t> VersionScore(const std::string& version) {
    const std::string numbers = version.substr(0, version.find('b'));
    int64_t parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = numbers.find('.', start);
        const std::string piece =
            numbers.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The 9-digit limit keeps stoll from throwing and the score within int64_t.
        if (piece.empty() ||
            !std::all_of(piece.begin(), piece.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            piece.size() > 9) {
            return std::nullopt;
        }
        parts[i] = std::stoll(piece);
        if ((end == std::string::npos) != (i == 2)) return std::nullopt;
        start = end + 1;
    }
    // 1.4.12b57 gives 1000000 + 4000 + 12 = 1004012, below the 1005000 of 1.5.0. The order holds
    // while minor and patch stay under 1000.
    return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}
} // namespace

bool TimeManager::HasNewerVersion(const std::string& shippedVersion, const std::string& remoteVersion) {
    const auto shipped = VersionScore(shippedVersion);
    const auto remote = VersionScore(remoteVersion);
    if (!shipped || !remote) {
        engine::Log::Error("TimeManager: a build version is not major.minor.patch: '" + shippedVersion +
                           "' / '" + remoteVersion + "'");
        return false;
    }
    return *remote > *shipped;
}

void TimeManager::CheckVersion() {
    const RemoteVersionSettings* settings = RemoteVersionSettings::Slot().Get();
    // Without remote settings the shipped record stands on both sides, and a version is not newer
    // than itself, so no update is forced.
    const BuildVersion remote =
        settings != nullptr ? settings->CurrentVersion() : BuildVersion::Shipped().value_or(BuildVersion{});
    if (remote.forceUpdate != 1) return;
    const auto shipped = BuildVersion::Shipped();
    if (!shipped) {
        engine::Log::Error("TimeManager: the shipped build_version does not read");
        return;
    }
    if (!HasNewerVersion(shipped->version, remote.version)) return;
    isValid = false;
    ShowPromptMessage(GameUtils::GetTranslateText("New version"),
                      GameUtils::GetTranslateText("Update game to continue"), false);
}

// isValid and a running counter keep their state; the prompt stays up until a later UpdateTime
// hides it.
void TimeManager::OnFailToRetrieve(const std::string& message) {
    engine::Log::Error("Game: " + message);
    ShowPromptMessage(GameUtils::GetTranslateText("Connection Error"),
                      GameUtils::GetTranslateText("Connection Detail"), true);
}

void TimeManager::ShowUnexpectedError(const std::string& error) {
    ShowPromptMessage("Unexpected Error", error, true);
}

void TimeManager::ShowPromptMessage(const std::string& title, const std::string& message, bool canRetry) {
    ShowPrompt(true, false);
    if (auto* t = textTitle.Get()) t->text = title;
    if (auto* t = textError.Get()) t->text = message;
    if (auto* b = buttonRetry.Get()) b->SetActive(canRetry);
    if (auto* b = buttonUpdate.Get()) b->SetActive(!canRetry);
}

void TimeManager::Reconnect() {
    const RemoteVersionSettings* settings = RemoteVersionSettings::Slot().Get();
    if (settings != nullptr && settings->IsPlayTester()) {
        // Testers take the device time and go on without a server reply.
        UpdateTime(static_cast<int32_t>(std::floor(engine::WallClock::NowUtc())));
        return;
    }
    RestartFetch();
}

void TimeManager::OnClickUpdate() {
    engine::UrlOpener::Open(buildsettings::STORE_URL);
}

void TimeManager::ShowPrompt(bool visible, bool spinner) {
    if (auto* p = popupReconnect.Get()) p->SetActive(visible);
    if (auto* c = circleLoading.Get()) c->SetActive(spinner);
}

} // namespace game
