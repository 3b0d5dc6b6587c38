// The level-triggered ranking events.
#include "gameservices/events/VornEventProgress.h"

#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/requests/ApiUrl.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn::Events {

// Looks up the event for one trigger point and converts it from the raw record to the one callers
// receive. The scalar fields are copied as they are; the reward bands are parsed from text, and a
// malformed band fails the whole event.
VornEventProgress::EventData VornEventProgress::EventData::From(const EventRawData& raw) {
    EventData event;
    event.id = raw.id;
    event.scoreType = raw.scoreType;
    event.triggerPoint = raw.triggerPoint;
    event.eventType = raw.eventType;
    event.endTime = raw.endTime;
    event.endClaimTime = raw.endClaimTime;
    event.milestones = raw.milestones;
    event.rewards = RankingReply::ConvertEach<RewardTopData>(raw.rewards);
    return event;
}

void VornEventProgress::GetEventData(const std::string& triggerPoint,
                                     std::function<void(const EventData&)> onEventExist,
                                     ErrorCallback onError) {
    // Unlike the list calls, this one asks for a single record, so the request layer hands over an
    // optional that may be empty.
    FeatureRequest::Send<EventRawData>(
        RequestInfo(
            ApiUrl::Make(DomainHelper::domainGame(), GET_EVENT_DATA_PATH, ApiUrl::Query(triggerPoint)),
            "GET"),
        [onEventExist](const std::optional<EventRawData>& raw) {
            if (!raw) return;
            // Converted before the callback is checked, so a malformed band is reported as an
            // error even when onEventExist is empty.
            const EventData event = EventData::From(*raw);
            if (onEventExist) onEventExist(event);
        },
        std::move(onError));
}

} // namespace Vorn::Events
