// The ranking-event facade.
#include "liveops/events/EventController.h"

#include <utility>

namespace game::Pelk::Event {

using Vorn::Events::VornEventProgress;

// The ranking type stays unnamed because it goes nowhere. Nothing comes back, so a caller cannot
// tell from this call whether the score was taken.
void EventController::UpdateScore(const std::string&, const std::string& eventId, std::int32_t score) {
    VornEventProgress::UpdateScore(eventId, score);
}

void EventController::GetEventData(const std::string&, const std::string& triggerPoint,
                                   std::function<void(const EventData&)> onEventExist) {
    // The callback arrives by value and is moved on, which spares a second copy of what it
    // captured.
    VornEventProgress::GetEventData(triggerPoint, std::move(onEventExist), nullptr);
}

void EventController::GetFinishEvents(const std::string&,
                                      std::function<void(const std::vector<EventFinishedData>&)> onComplete) {
    VornEventProgress::GetFinishEvents(std::move(onComplete), nullptr);
}

void EventController::UpdateScoreAndGetLeaderBoard(
    std::int32_t score, const std::string&, const std::string& eventId,
    std::function<void(const std::vector<UserData>&)> onComplete) {
    // Score and event id change places between this signature and the client's call.
    VornEventProgress::UpdateScoreAndGetLeaderBoard(eventId, score, std::move(onComplete), nullptr);
}

void EventController::ClaimReward(const std::string&, const std::string& eventId) {
    // With both callbacks null, callers must not make later steps depend on an answer.
    VornEventProgress::ClaimReward(eventId, nullptr, nullptr);
}

} // namespace game::Pelk::Event
