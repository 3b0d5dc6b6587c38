// The salvage panel of a salvage building: the tools it salvages as cards, the building's queue in three
// slots, the materials check (the first salvage of each tool on an island needs none), the rewarded-ad
// reduction and the building's upgrade button. A collected salvage yields a drawn reward set, which the
// panel's reward box shows and grants; a result collected on the map opens the panel only for that box.
#pragma once

#include "core/container/BusSubscription.h"
#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Routine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/seams/ISalvagePanel.h"
#include "ui/framework/seams/TutorialTaps.h"
#include "ui/panels/production/ToolQueuePanel.h"
#include "ui/panels/production/salvage/SalvageSlotCrafting.h"

#include <array>
#include <string>
#include <vector>

namespace game {

struct ToolState;
class PopupGift;
class SalvageToolDetails;
class ToolUI;
class UpgradeButton;

class SalvageUI : public ToolQueuePanel<SalvageUI, SalvageSlotCrafting, ISalvagePanel, ISalvageSlotTaps> {
public:
    // The salvage building a result collected on the map opens the panel on.
    static constexpr const char* MAP_BUILDING = "b_17";
    static constexpr float MAP_ZOOM = 5;
    static constexpr float CAMERA_SECONDS = 1;
    static constexpr int REWARD_BOX = 3;
    static constexpr const char* EARN_SOURCE = "salvage_craft";
    static constexpr const char* EARN_SUB_SOURCE = "Ingame";

    // Scene data.
    engine::WeakRef<SalvageToolDetails> toolDetail;
    engine::WeakRef<PopupGift> popupGift;
    // Set when the panel opened from the map only to show a reward: the next close is immediate.
    bool forceClose = false;

    // Opens the panel on that building.
    void Init(const std::string& building) override;
    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;

    // The ids' rows ordered by unlock level, keeping the given order within a level.
    static std::vector<std::string> GetSortedDataByUnlockLevel(const std::vector<std::string>& dataIds);

    void OnClickElement(ToolUI& card);
    void ConfirmCrafting();
    void Craft(ToolState* entry);

    void CheckBtnReduceTimeActive();
    void OnReduceTimeReward();
    void CheckSpawnPassiveTutorial();

    // Shows the drawn set in the reward box, which grants it.
    void EarnReward(const std::vector<CountObject>& rewards);
    void EarnRewardOutside(const std::vector<CountObject>& rewards) override;
    // The tutorial's collect of the first slot.
    void HarvestFirstSlotOnTut() override;
    // Whether the reward box is on screen.
    bool IsRewardBoxShown() const;

    // Ignored while the reward box shows; immediate once after a reward from the map; otherwise as every
    // production panel closes.
    void Close();

private:
    // Whether the held counts cover every requirement of the tool.
    static bool HoldsAll(const std::string& toolId);
    void InitUpgrade();

    BusSubscription salvage_{this, {ZelMessageType::OnDataChange, ZelMessageType::OnAlterCrafting}};
};

} // namespace game
