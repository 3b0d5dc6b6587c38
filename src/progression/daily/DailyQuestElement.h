// One row of the daily quests' popup: the quest's text, progress and reward, with its Go, Claim and
// Claimed buttons.
#pragma once

#include "data/records/sheets/DailyQuestData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"

#include <optional>
#include <string>

namespace game {

class DailyQuestSOBase;

class DailyQuestElement : public engine::Component {
public:
    static constexpr int MAX_REQUIREMENT = 1000000;

    // Scene data.
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::Text> textReward;
    engine::WeakRef<engine::Text> textDescription;
    engine::WeakRef<engine::Image> iconReward;
    engine::WeakRef<engine::GameObject> btnGo;
    engine::WeakRef<engine::GameObject> btnClaim;
    engine::WeakRef<engine::GameObject> btnClaimed;
    engine::WeakRef<engine::Slider> progressSlider;

    // Run time: the quest's sheet row and kind (none when the id has either missing).
    std::optional<DailyQuestData> data;
    DailyQuestSOBase* dataSO = nullptr;

    // Binds the row to a quest and fills it. An id without a sheet row or kind leaves the row hidden.
    void InitData(const std::string& questId);
    // Refreshes the row from today's saved entry; it moves to the bottom once claimed and to the top once
    // it can be claimed.
    void Init();
    void OnClickGo();
    // Pays the quest's reward and marks it claimed; the Claim button shows only when it is due.
    void OnClickClaim();

    const std::string& QuestId() const { return questId_; }

private:
    std::string questId_;
    std::string iconKey_;
};

} // namespace game
