// The crafting panel of a crafting building: the tools and foods it can make as cards, the building's queue
// in three slots, the materials check with the missing-items offer, the time reductions (a rewarded ad or
// time clocks), the way to the next built crafting building and the building's upgrade button.
#pragma once

#include "core/container/BusSubscription.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Routine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/seams/ICraftingPanel.h"
#include "ui/framework/seams/TutorialTaps.h"
#include "ui/panels/production/ToolQueuePanel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct ToolState;
class SlotCrafting;
class ToolDetails;
class ToolUI;
class UpgradeButton;
class TimeClockElement;

class CraftingUI : public ToolQueuePanel<CraftingUI, SlotCrafting, ICraftingPanel, ICraftingSlotTaps> {
public:
    static constexpr const char* CAVE_BUILDING = "b_121";
    static constexpr int MAP_WITHOUT_NAVIGATION = 10;
    static constexpr const char* CLOCK_QUEST = "qs_mobangnhiemvu";
    static constexpr const char* INSTANT_TOOL = "t_08";
    static constexpr const char* QUICK_TOOL = "t_02";
    static constexpr int QUICK_TOOL_LEFT = 30;
    static constexpr float SLOT_ROW_START_Y = -300;
    static constexpr double POP_SECONDS = 0.5;
    static constexpr double CARD_STAGGER = 0.1;

    // Scene data.
    engine::WeakRef<ToolDetails> toolDetail;
    engine::WeakRef<engine::GameObject> btnClock;
    engine::WeakRef<engine::GameObject> clockTimeUI;
    engine::WeakRef<engine::GameObject> btnPrevious;
    engine::WeakRef<engine::GameObject> btnNext;
    std::vector<engine::WeakRef<TimeClockElement>> clockElements;
    // Seconds left to spread while a time reduction is applied.
    int32_t reduceTime = 0;

    // Opens the panel on that building.
    void Init(const std::string& building) override;
    // The first slot's finish button, as a tutorial taps it.
    void TapCompleteFirstSlot() override;
    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;

    // The ids' rows ordered by unlock level, keeping the given order within a level.
    static std::vector<std::string> GetSortedDataByUnlockLevel(const std::vector<std::string>& dataIds);

    void OnClickElement(ToolUI& card);
    void ConfirmCrafting();
    void Craft(ToolState* entry);

    void CheckBtnReduceTimeActive();
    void CheckBtnClockActive();
    void OnReduceTimeReward();
    void ReduceTime(int32_t second);
    void OnClickShowClockUI();
    void OnClickUseClockItem(TimeClockElement& clock);

    void OnClickGoToNextHouse();
    void OnClickGoToPreviousHouse();
    void CheckSpawnPassiveTutorial();

private:
    // Spends `reduceTime` along the queue, entry by entry.
    void SpreadReduceTime();
    void GoTo(const std::string& buildingId);
    std::vector<std::string> Candidates() const;

    BusSubscription crafting_{this, {ZelMessageType::OnDataChange, ZelMessageType::OnAlterCrafting}};
};

} // namespace game
