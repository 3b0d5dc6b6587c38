// The timeline ranking events.
#include "gameservices/events/VornEventTimeline.h"

#include "engine/base/DotNetFormat.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/events/RankingReply.h"
#include "gameservices/events/RankingRequests.h"
#include "gameservices/requests/ApiUrl.h"

#include <utility>

namespace Vorn::Events {

// Fetches the events that match a rating point and converts each one, parsing its reward bands
// from text. The number is first turned into text, then escaped as a query value and put into the
// path. One malformed band in one event fails the whole list.
VornEventTimeline::EventData VornEventTimeline::EventData::From(const EventRawData& raw) {
    EventData event;
    event.id = raw.id;
    event.scoreType = raw.scoreType;
    event.eventType = raw.eventType;
    event.endTime = raw.endTime;
    event.endClaimTime = raw.endClaimTime;
    event.milestones = raw.milestones;
    event.rewards = RankingReply::ConvertEach<RewardTopData>(raw.rewards);
    return event;
}

// The text does not depend on the device's locale: 1.5 gives "1.5", never "1,5", which the query
// would otherwise carry.
std::string VornEventTimeline::RatingPointText(double ratingPoint) {
    return engine::DotNetFormat::Format("{0}", ratingPoint);
}

void VornEventTimeline::GetActiveEventsData(double ratingPoint,
                                            std::function<void(const std::vector<EventData>&)> onComplete,
                                            ErrorCallback onError) {
    // The reply is an array, so "[]" still reaches onComplete, with an empty list.
    RankingRequests::GetList<EventRawData, EventData>(
        ApiUrl::Make(DomainHelper::domainGame(), GET_EVENT_DATA_PATH,
                     ApiUrl::Query(RatingPointText(ratingPoint))),
        std::move(onComplete), std::move(onError));
}

} // namespace Vorn::Events
