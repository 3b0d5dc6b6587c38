// Attribution events.
#include "platform/AdjustController.h"

#include "data/accessors/player/DataWrapperInfo.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/DeviceInfo.h"
#include "engine/services/CloudAnalytics.h"

namespace game {

namespace {
// Sends attribution events when the player reaches certain counts or levels. The static Log
// methods read the level, ad count or played days from the saved data, compare them with fixed
// milestones and pass matches to LogEvent. While it lives, the object is registered in the
// AttributionMilestones slot, through which UserStartLevel reaches LogUserStartLevel. Only GetAdid
// depends on the delayed start; events do not wait for it.
std::string LevelText() {
    return std::to_string(DataWrapperInfo::Level());
}

engine::Routine StartAttribution(AdjustController* self) {
    co_await engine::NextFrame{};
    self->attributionStarted = true;
}
} // namespace

void AdjustController::OnRegistration() {
    AttributionMilestones::Slot().Register(this, this);
}

void AdjustController::OnDestroy() {
    // Withdrawn before the base class tears down, so that the slot no longer leads to this object.
    AttributionMilestones::Slot().Withdraw(this);
    SceneService<AdjustController>::OnDestroy();
}

void AdjustController::Start() {
    StartCoroutine(StartAttribution(this));
}

std::string AdjustController::GetAdid() {
    const AdjustController* self = Instance();
    if (self == nullptr || !self->attributionStarted) return {};
    // The stand-in attribution service knows the device by the device's own id.
    return engine::DeviceInfo::DeviceId();
}

void AdjustController::LogEvent(const std::string& eventToken, const std::string& value) {
    engine::CloudAnalytics::Current().TrackAttribution(eventToken, {{"level", value}});
}

void AdjustController::LogShowExplorePack() {
    LogEvent(EXPLORE_PACK, LevelText());
}
void AdjustController::LogFirstIAP() {
    LogEvent(FIRST_IAP, LevelText());
}

// The new count is saved on each call, so it carries on across sessions. A stored 4 becomes 5 and
// sends SHOW_ADFULL_5; 6 to 9 send nothing, and 10 sends the second event.
void AdjustController::LogShowAdFull() {
    const int32_t count = PlayerPrefController::CountAdsFull() + 1;
    PlayerPrefController::SetCountAdsFull(count);
    if (count == 5) LogEvent(SHOW_ADFULL_5, LevelText());
    if (count == 10) LogEvent(SHOW_ADFULL_10, LevelText());
}

// Only an exact level matches: 5, 7 and 8 send their events, while 6 sends none. Nothing sent is
// remembered here, so each call at such a level sends.
void AdjustController::LogUserStartLevel() {
    const std::string level = LevelText();
    if (level == "5") LogEvent(USER_START_LEVEL_5, level);
    if (level == "7") LogEvent(USER_START_LEVEL_7, level);
    if (level == "8") LogEvent(USER_START_LEVEL_8, level);
}

void AdjustController::LogRetention() {
    // Counts the entries of the played-days list, not the calendar days since the first. Three
    // entries send USER_D3, seven send USER_D7, and other sizes send nothing.
    const std::size_t days = DataWrapperInfo::GetAllDayPlayed().size();
    if (days == 3) LogEvent(USER_D3, LevelText());
    if (days == 7) LogEvent(USER_D7, LevelText());
}

void AdjustController::LogMapComplete(int) {}
void AdjustController::LogBuyPiggySuccess() {}
void AdjustController::LogCompleteQuest(const std::string&) {}

} // namespace game
