// The game clock: server-corrected Unix seconds, the new-day event, play time, and the prompts that
// hold the game when the server cannot be reached or an update is forced.
#pragma once

#include "core/container/SceneService.h"
#include "core/frame/IPLayerValidionChecker.h"
#include "engine/base/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class TimeManager : public SceneService<TimeManager>, public IPLayerValidionChecker {
public:
    // After this long away an island goes through "Reset".
    static constexpr int32_t AWAY_RESET_SECONDS = 18000;

    // The counter plus the developer offset.
    static int32_t UnixTimeNow() { return unixTimeNow + alterTime; }
    static bool HasInit() { return hasInit; }

    // Called in the order added. A listener given an owner is skipped (and forgotten) once the owner is
    // gone; one without an owner stays for the whole run.
    static void SubscribeNewDayEvent(std::function<void()> action, std::weak_ptr<const void> owner = {});
    // Listeners registered (those of gone owners until the next new day forgets them).
    static std::size_t NewDayListenerCount() { return onNewDay.size(); }

    // The counter: server time at the last synchronisation plus one per counted second.
    static inline int32_t unixTimeNow = 0;
    // Developer offset (the cheat panel alone changes it).
    static inline int32_t alterTime = 0;
    // The time of the last pause, synchronisation or advertisement; 0 until first set.
    static inline int32_t loginTime = 0;

    bool IsValid() override { return isValid; }
    void Reconnect();
    void OnClickUpdate();
    void ShowUnexpectedError(const std::string& error);

    // Success of the server-time fetch.
    void UpdateTime(int32_t time);
    void OnFailToRetrieve(const std::string& message);

    // Remote newer than shipped by major, minor and patch; build numbers after "b" are ignored.
    static bool HasNewerVersion(const std::string& shippedVersion, const std::string& remoteVersion);

    // Prompt parts, set by the scene.
    engine::WeakRef<engine::GameObject> popupReconnect;
    engine::WeakRef<engine::GameObject> circleLoading;
    engine::WeakRef<engine::Text> textTitle;
    engine::WeakRef<engine::Text> textError;
    engine::WeakRef<engine::GameObject> buttonRetry;
    engine::WeakRef<engine::GameObject> buttonUpdate;

    bool isValid = false;
    // New-day events raised this run (for tools and reviews).
    static inline int newDaysRaised = 0;

    // Forgets the process-wide state; a new run (or test) starts from scratch.
    static void ResetForNewRun();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FetchServerTime();
    engine::Routine SecondCounter();
    engine::Routine PlayTime();
    void RestartFetch();
    void CheckVersion();
    void RaiseNewDay();
    void ShowPrompt(bool visible, bool spinner);
    // The prompt shown with its title and message, offering a retry or (without one) the store's update.
    void ShowPromptMessage(const std::string& title, const std::string& message, bool canRetry);

    struct Listener {
        std::function<void()> action;
        std::weak_ptr<const void> owner;
        bool hasOwner;
    };
    static inline bool hasInit = false;
    static inline std::vector<Listener> onNewDay;

    engine::RoutineHandle fetchRoutine_;
    engine::RoutineHandle counterRoutine_;
    engine::RoutineHandle playTimeRoutine_;
    engine::Event<bool>::Token pauseToken_ = 0;
};

} // namespace game
