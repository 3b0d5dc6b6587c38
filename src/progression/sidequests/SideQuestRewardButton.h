// One milestone on the ladder of the pass panel: its normal and premium reward sides, the lock of the
// premium side, the marks of a reached milestone and of claimed rewards, and the claims themselves.
#pragma once

#include "data/records/sheets/SideQuestMilestoneData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"

#include <functional>
#include <string>

namespace game {

struct SideQuestState;

// One reward side of a milestone.
struct RewardButtonGroup {
    engine::WeakRef<engine::Button> buttonReward;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::GameObject> iconTick;
    engine::WeakRef<engine::GameObject> specialBG;
    engine::WeakRef<engine::GameObject> highlight;
    engine::WeakRef<engine::CanvasGroup> canvasGroup;
    engine::WeakRef<engine::Image> iconReward;
};

class SideQuestRewardButton : public engine::Component {
public:
    static constexpr const char* SIDE_QUEST = "side_quest_";
    static constexpr const char* LOG_START_PREF = "log_side_quest_start";
    static constexpr const char* LOG_END_PREF = "log_side_quest_end";
    static constexpr float CLAIMED_ALPHA = 0.5f;

    // Template data.
    engine::WeakRef<engine::GameObject> iconLock;
    engine::WeakRef<engine::GameObject> iconReachMilestone;
    engine::WeakRef<engine::Text> textMilestone;
    RewardButtonGroup normalGroup;
    RewardButtonGroup premiumGroup;

    // Run time.
    std::function<void(SideQuestRewardButton*, bool)> onShowInfo;
    int index = 0;
    int countMilestones = 0;
    SideQuestMilestoneData Data;
    // The island of the pass; its saved state is looked up at each call.
    int mapId = 0;

    // The reward's name as the button shows it: "name_" + id translated, with " x " and the quantity above 1.
    static std::string RewardName(const std::string& id, int quantity);

    SideQuestState* State() const;
    bool IsReached() const;
    bool IsLocked() const;
    // Whether the side of the reward index has a reward at all.
    bool HasReward(int rewardIndex) const;

    void InitData(const SideQuestState& state, const SideQuestMilestoneData& milestone, int milestoneIndex,
                  std::function<void(SideQuestRewardButton*, bool)> showInfo);
    void Init(int count);
    void SetLock(bool isLock);
    // A tap on a side: the claim when it may be claimed, the tooltip otherwise; then the ladder scrolls to
    // the newest reward.
    void OnClick(bool isPremium);
    void OnClickComplete(bool isPremium);

private:
    void Refresh(RewardButtonGroup& group, int rewardIndex, bool highlightAllowed);
    void LogPass();
};

} // namespace game
