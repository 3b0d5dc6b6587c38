// The game's one door to the back end's ranking events: five calls over the client's progress-event API.
#pragma once

#include "gameservices/events/VornEventProgress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game::Pelk::Event {

// Static. The ranking type the callers pass is not sent on (the progress API has one type), and no call
// takes an error callback: a failed request is silent for the game, whose saved state keeps what it needs
// to ask again at the next start.
class EventController {
public:
    using EventData = Vorn::Events::VornEventProgress::EventData;
    using EventFinishedData = Vorn::Events::VornEventProgress::EventFinishedData;
    using UserData = Vorn::Events::VornEventProgress::UserData;

    // Throttled by the client: a score posted too soon after the last is dropped, not queued.
    static void UpdateScore(const std::string& rankingType, const std::string& eventId, std::int32_t score);
    // onEventExist runs only when the back end has an event for the trigger point.
    static void GetEventData(const std::string& rankingType, const std::string& triggerPoint,
                             std::function<void(const EventData&)> onEventExist);
    static void GetFinishEvents(const std::string& rankingType,
                                std::function<void(const std::vector<EventFinishedData>&)> onComplete);
    // The score comes first here, unlike the client's call. Never throttled.
    static void UpdateScoreAndGetLeaderBoard(std::int32_t score, const std::string& rankingType,
                                             const std::string& eventId,
                                             std::function<void(const std::vector<UserData>&)> onComplete);
    // The claim's answer is not awaited.
    static void ClaimReward(const std::string& rankingType, const std::string& eventId);
};

} // namespace game::Pelk::Event
