// A quest zone reached as soon as its object starts (a zone object switched on when its zone opens):
// it reports the zone (OnReachQuestZone [questId]) and counts it, or goes inactive once its quest is done.
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace game {

struct QuestData;

class QuestZoneAutoComplete : public engine::Component {
public:
    // Scene data: must name a quest of the sheet (one that does not is logged and reports nothing).
    std::string questId;

    void Start() override;

    // What both quest zones do when their zone is reached: OnReachQuestZone [the quest's id], the ReachZone
    // counter of its first requirement set to 1, `beforeSave`, then the save.
    static void ReportZone(const QuestData& row, const std::function<void()>& beforeSave);
};

} // namespace game
