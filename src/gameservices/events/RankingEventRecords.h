// The records that the progress and the timeline ranking events share, and the seasons' rank bands.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Events {

// Reached through the event classes (VornEventProgress::UserData and the like), which derive from it.
struct RankingEventRecords {
    // One rank band as sent: "4|10" for ranks 4 to 10.
    struct RewardTopRawData {
        std::string topRange;
        std::string reward;
        ENGINE_FIELDS(RewardTopRawData, topRange, reward)
    };

    struct RewardTopData {
        std::int32_t fromTop = 0;
        std::int32_t toTop = 0;
        std::string reward;

        // A rank that is not a whole number gives 0; a band without its last rank throws.
        static RewardTopData From(const RewardTopRawData& raw);
    };

    // The body of a score post.
    struct EventScoreUpdateData : SerializableObject<EventScoreUpdateData> {
        std::string eventId;
        std::int32_t score = 0;
        ENGINE_FIELDS(EventScoreUpdateData, eventId, score)
    };

    // One board row: "userId|userName|avatar|score", with a fifth part only on the asking player's row.
    struct UserData {
        std::string userId;
        std::string userName;
        std::string avatar;
        std::int32_t score = 0;
        bool isSelf = false;

        // A score that is not a whole number gives 0; fewer than four parts throws.
        static UserData From(std::string_view row);
    };

    struct EventFinishedRawData {
        std::string id;
        std::int32_t top = 0;
        std::string reward;
        std::string milestones;
        std::vector<std::string> topPlayerRawDatas;
        ENGINE_FIELDS(EventFinishedRawData, id, top, reward, milestones, topPlayerRawDatas)
    };

    struct EventFinishedData {
        std::string id;
        std::int32_t top = 0;
        std::string reward;
        std::string milestones;
        std::vector<UserData> topPlayerDatas;

        static EventFinishedData From(const EventFinishedRawData& raw);
    };
};

} // namespace Vorn::Events
