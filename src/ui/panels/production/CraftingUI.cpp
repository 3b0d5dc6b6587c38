// The crafting panel's opening, cards, drop and tap crafting, time reductions and navigation.
#include "ui/panels/production/CraftingUI.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/SortingGroup.h"
#include "liveops/ads/AdsController.h"
#include "objects/buildings/production/CraftingBuilding.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "ui/framework/ItemIcon.h"
#include "ui/panels/UpgradeButton.h"
#include "ui/panels/production/crafting/SlotCrafting.h"
#include "ui/panels/production/crafting/TimeClockElement.h"
#include "ui/panels/production/crafting/ToolCards.h"
#include "ui/panels/production/crafting/ToolDetails.h"
#include "ui/panels/production/crafting/ToolUI.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

namespace {

// Runs the crafting panel for one building at a time. Init fills the cards, slots and buttons; a
// second tap on the selected card goes through ConfirmCrafting, which checks the materials, to
// Craft, which adjusts and announces the new queue entry. Craft and ReduceTime both end in an
// OnAlterCrafting message, and Handle answers it by sorting the slots and refreshing the buttons.
// Time reductions from an ad or a clock item share the field reduceTime, which SpreadReduceTime
// spends along the queue. Moving to another building is simply Init again, followed by a camera
// move.
void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// A null clip is accepted, so callers can pass a clip that was not assigned without checking it.
void Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(clip);
}

// A reference that is unset or whose object is gone is skipped, so the callers need no check of
// their own.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// The shortened first crafts are told apart by the tool's crafting counter on this island, which the data
// layer counts only once it exists: it is made before such a tool's craft, so that no later craft passes
// for a first one.
void CountFirstCrafts(const std::string& tool) {
    if (tool == CraftingUI::INSTANT_TOOL || tool == CraftingUI::QUICK_TOOL)
        DataWrapperQuest::AddAchievementIfNeeded(AchievementType::StartCrafting, tool);
}

// The cast of a null pointer gives null, so a missing building counts as no crafting building.
bool IsCraftingBuilding(const BuildingObject* building) {
    return dynamic_cast<const CraftingBuilding*>(building) != nullptr;
}

} // namespace

void CraftingUI::OnEnable() {
    ProductionPanel::OnEnable();
    crafting_.Subscribe();
}

void CraftingUI::OnDisable() {
    crafting_.Unsubscribe();
    ProductionPanel::OnDisable();
}

// Runs on opening and again from GoTo while the panel is already open, so each part has to be set
// afresh here instead of relying on a closed panel. When no current map is known, the navigation
// buttons are shown.
void CraftingUI::Init(const std::string& building) {
    const MapState* map = DataWrapperInfo::CurrentMap();
    const bool navigation = map == nullptr || map->id != MAP_WITHOUT_NAVIGATION;
    SetActive(btnPrevious, navigation);
    SetActive(btnNext, navigation);
    DataWrapperTool::SortCraftToolByBuildingId(building);
    Open(building);
    SetActive(clockTimeUI, false);
    if (ToolDetails* detail = toolDetail.Get()) detail->gameObject()->SetActive(false);

    toolcards::BindCards(*this, toolcards::ToolsOf(building, "CraftingUI"), "CraftingUI");
    const engine::WeakRef<CraftingUI> self(this);
    for (const auto& element : clockElements)
        if (TimeClockElement* clock = element.Get()) clock->Init();
    SortSlot();
    CheckBtnReduceTimeActive();
    CheckBtnClockActive();
    if (UpgradeButton* upgrade = btnUpgrade.Get()) {
        // The cave building gets no upgrade button. Handle makes the same exception, so a data
        // change does not set the button up for it either.
        upgrade->gameObject()->SetActive(building != CAVE_BUILDING);
        if (building != CAVE_BUILDING)
            upgrade->Init(building, [self] {
                if (CraftingUI* panel = self.Get()) panel->Close();
            });
    }
    toolcards::RaiseSlotRow(slotCraftingHolder.Get());
    if (engine::Text* label = textReduceTime.Get()) {
        // The reward is in seconds and the label in minutes: 600 gives 10, and 90 gives 1 because
        // the division drops the rest. The 10 in the text key is only part of the key; the number
        // passed comes from the ad's settings.
        const int minutes = FirebaseServiceController::GetAdsReward(ADS_PLACEMENT).intValue / 60;
        label->text = GameUtils::GetTranslateText("Reduce 10 minutes crafting", {std::to_string(minutes)});
    }
    toolcards::PopCards(toolElements);
    // Init can run again before the last hint delay is over, as when moving between buildings. The
    // old timer is cancelled first because the next line overwrites its handle, and it could not
    // be cancelled afterwards.
    CancelPendingHint();
    pendingHint_ = ManagerExtension::DelayInvoke(
        this,
        [self] {
            // The timer holds the panel weakly, so nothing happens if the panel is gone when the
            // delay ends.
            if (CraftingUI* panel = self.Get()) panel->CheckSpawnPassiveTutorial();
        },
        static_cast<float>(HINT_DELAY), true);
}

std::vector<std::string> CraftingUI::GetSortedDataByUnlockLevel(const std::vector<std::string>& dataIds) {
    return toolcards::SortedByUnlockLevel(dataIds, "CraftingUI");
}

void CraftingUI::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnDataChange:
        if (UpgradeButton* upgrade = btnUpgrade.Get(); upgrade != nullptr && idBuilding != CAVE_BUILDING) {
            const engine::WeakRef<CraftingUI> self(this);
            upgrade->Init(idBuilding, [self] {
                if (CraftingUI* panel = self.Get()) panel->Close();
            });
        }
        break;
    // Slots first, then both kinds of button: the ad offer depends on the front of the queue, and
    // the clocks on whether there is a queue at all.
    case ZelMessageType::OnAlterCrafting:
        SortSlot();
        CheckBtnReduceTimeActive();
        CheckBtnClockActive();
        break;
    default:
        ProductionPanel::Handle(message);
        break;
    }
}

// The first tap on a card selects it and shows its details; a tap on the card whose details are
// already loaded crafts it, provided the player's level is high enough. ConfirmCrafting takes no
// argument, so currentToolDrag has to be set before the call.
void CraftingUI::OnClickElement(ToolUI& card) {
    toolcards::Select(toolElements, card);
    ToolDetails* detail = toolDetail.Get();
    if (detail != nullptr && detail->ToolId == card.ID && card.IsLevelPlayerEnough()) {
        currentToolDrag = card.ID;
        // With every slot taken and none ready, the tap ends here.
        if (!FreeSlot()) return;
        ConfirmCrafting();
    }
    if (detail != nullptr) detail->Init(card.ID);
}

// Crafts currentToolDrag at once when the materials suffice, otherwise hands the shortfall to the
// missing-items popup and leaves the craft to its callback.
void CraftingUI::ConfirmCrafting() {
    const ToolData* row = ConfigWrapperItem::GetToolData(currentToolDrag);
    if (row == nullptr) {
        engine::Log::Error("CraftingUI: no tool row for " + currentToolDrag + "; nothing is crafted");
        return;
    }
    std::vector<CountObject> missing;
    for (const CountObject& need : row->requirements) {
        // A need of 5 with 3 owned gives 2, which is listed; with 7 owned it gives -2, which is
        // not. The popup therefore receives only what is lacking, not the full requirement.
        const int shortfall = need.count - DataWrapperItem::GetItem(need.id);
        if (shortfall >= 1) missing.push_back(CountObject(need.id, shortfall));
    }
    CountFirstCrafts(currentToolDrag);
    if (missing.empty()) {
        Craft(DataWrapperTool::CraftTool(currentToolDrag));
        CheckBtnReduceTimeActive();
        CheckBtnClockActive();
        // Saved after Craft, because Craft may still move the entry's start time back.
        Save();
        DestroyHint();
        CancelPendingHint();
        return;
    }
    ResourceMissingMultiple* popup = ResourceMissingMultiple::Instance();
    if (popup == nullptr) return;
    // The popup may call back after this panel is gone, so its three callbacks hold the panel
    // weakly and do nothing without it.
    const engine::WeakRef<CraftingUI> self(this);
    popup->Init(
        std::move(missing),
        [self] {
            CraftingUI* panel = self.Get();
            if (panel == nullptr) return;
            CountFirstCrafts(panel->currentToolDrag);
            // The materials are not counted a second time here. The buttons are refreshed through
            // the message that Craft sends, where the direct path above calls the checks itself.
            panel->Craft(DataWrapperTool::CraftTool(panel->currentToolDrag));
            Play(panel->finishGemClip);
            Save();
        },
        [self] {
            if (CraftingUI* panel = self.Get()) {
                panel->DestroyHint();
                panel->CancelPendingHint();
            }
        },
        [self] {
            if (CraftingUI* panel = self.Get()) panel->CheckSpawnPassiveTutorial();
        });
}

// Finishes what DataWrapperTool::CraftTool started: shortens a first craft, plays the building's
// sound, sorts the queue and tells the listeners. A null entry means nothing was queued, and
// nothing is announced.
void CraftingUI::Craft(ToolState* entry) {
    if (entry == nullptr) return;
    const ToolData* row = ConfigWrapperItem::GetToolData(entry->id);
    const AchievementState* achievement =
        DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, entry->id);
    // A count of 1 is the craft just made. Without a counter the craft is not treated as a first
    // one and keeps its full time.
    const bool first = achievement != nullptr && achievement->count <= 1;
    if (row != nullptr && first) {
        if (entry->id == INSTANT_TOOL) entry->timeStampCreate -= row->craftTime * 60;
        // Moving the start back makes the craft look older. A craftTime of 5 minutes is 300
        // seconds, so the start moves by 270 and QUICK_TOOL_LEFT, 30 seconds, remains; the instant
        // tool moves by the full 300.
        if (entry->id == QUICK_TOOL) entry->timeStampCreate -= row->craftTime * 60 - QUICK_TOOL_LEFT;
    }
    if (MapManager* map = MapManager::Instance())
        if (auto* building = dynamic_cast<CraftingBuilding*>(map->GetBuildingById(idBuilding)))
            Play(building->craftingClip);
    // Sorted before the message goes out, so that listeners read the queue in its new order.
    DataWrapperTool::SortCraftToolByBuildingId(idBuilding);
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
    if (engine::Image* drag = toolDrag.Get()) drag->gameObject()->SetActive(false);
    if (ToolDetails* detail = toolDetail.Get()) detail->gameObject()->SetActive(false);
}

// Decides on the front entry alone: at least one second must remain on it and a rewarded ad must
// be available now. The clock button and its list are hidden together with the ad offer, and the
// button also needs CLOCK_QUEST completed.
void CraftingUI::CheckBtnReduceTimeActive() {
    const std::vector<ToolState*> queue = Queue();
    // Leaving here also protects queue.front() below, which must not be called on an empty vector.
    if (queue.empty()) {
        SetActive(btnReduceTime, false);
        SetActive(btnClock, false);
        SetActive(clockTimeUI, false);
        return;
    }
    AdsController* ads = AdsController::Instance();
    const bool offer = DataWrapperTool::RemainingOf(*queue.front()) >= 1 && ads != nullptr &&
                       ads->CanShowAds(ADS_PLACEMENT) && ads->GetAdsCooldownSecond(ADS_PLACEMENT) <= 0 &&
                       ads->IsRewardVideoAdsReady();
    if (!offer) {
        SetActive(btnReduceTime, false);
        SetActive(btnClock, false);
        SetActive(clockTimeUI, false);
        return;
    }
    SetActive(btnClock, DataWrapperQuest::IsQuestCompleted(CLOCK_QUEST));
    SetActive(btnReduceTime, true);
    FirebaseServiceController::LogAdsShow(ADS_PLACEMENT);
}

// A clock can be used only while something is queued and at least one of that clock is owned. This
// has to run again whenever either changes.
void CraftingUI::CheckBtnClockActive() {
    const bool queued = !Queue().empty();
    for (const auto& element : clockElements) {
        TimeClockElement* clock = element.Get();
        if (clock == nullptr) continue;
        if (engine::Button* use = clock->btnUse.Get())
            use->SetInteractable(queued && DataWrapperItem::GetItem(clock->id) > 0);
    }
}

void CraftingUI::OnReduceTimeReward() {
    FirebaseServiceController::LogAdsView(ADS_PLACEMENT);
    if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(ADS_PLACEMENT);
    reduceTime = FirebaseServiceController::GetAdsReward(ADS_PLACEMENT).intValue;
    SpreadReduceTime();
    if (AdsController* ads = AdsController::Instance()) ads->OnWatchAdsCompleted(ADS_PLACEMENT);
    // ReduceTime saves at each step, but before the ad is marked as watched, and not at all when
    // the queue is empty. This save covers both cases.
    Save();
}

// Gives each entry at most the time it still needs. With 600 seconds to spend and 100 and 400
// remaining, the first step takes 100 and leaves the second entry at 300; the next step takes 300,
// and 200 stay unspent. That rest is not kept for later, since the next reduction overwrites
// reduceTime.
void CraftingUI::SpreadReduceTime() {
    const std::size_t count = Queue().size();
    for (std::size_t i = 0; i < count && reduceTime > 0; ++i) {
        // Read again each time: every call moves the whole queue.
        const std::vector<ToolState*> queue = Queue();
        // The count was taken before the loop, so a queue that has become shorter since must end
        // it here.
        if (i >= queue.size()) break;
        const int64_t left = DataWrapperTool::RemainingOf(*queue[i]);
        ReduceTime(static_cast<int32_t>(std::min<int64_t>(reduceTime, left)));
    }
}

// Moves every entry's start back by the same amount, as if that time had passed for the whole
// queue, so the gaps between entries stay the same. It also draws on reduceTime, which the caller
// must have set beforehand.
void CraftingUI::ReduceTime(int32_t second) {
    for (ToolState* entry : Queue())
        entry->timeStampCreate -= second;
    reduceTime -= second;
    Save();
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
}

void CraftingUI::OnClickShowClockUI() {
    if (engine::GameObject* list = clockTimeUI.Get()) list->SetActive(!list->activeSelf());
}

void CraftingUI::OnClickUseClockItem(TimeClockElement& clock) {
    if (Queue().empty() || DataWrapperItem::GetItem(clock.id) <= 0) return;
    const ToolData* row = ConfigWrapperItem::GetToolData(clock.id);
    // Taken before the time is spread, so that the saves made by ReduceTime already include the
    // used clock.
    DataWrapperItem::RemoveItem(clock.id, 1);
    clock.UpdateAmount();
    // reducedTime is in minutes: 10 becomes 600 seconds.
    reduceTime = (row != nullptr ? row->reducedTime : 0) * 60;
    SpreadReduceTime();
    CheckBtnClockActive();
}

// Lists the crafting buildings with a level above 0, in the map's own order. Next and previous
// both walk this order, so it must stay the same between calls.
std::vector<std::string> CraftingUI::Candidates() const {
    std::vector<std::string> ids;
    if (MapManager* map = MapManager::Instance())
        for (BuildingObject* building : map->GetAllBuildingOnMap())
            if (building != nullptr && IsCraftingBuilding(building) &&
                DataWrapperBuilding::GetBuildingLevel(building->ID()) > 0)
                ids.push_back(building->ID());
    return ids;
}

void CraftingUI::OnClickGoToNextHouse() {
    const std::vector<std::string> ids = Candidates();
    if (ids.empty()) return;
    const auto at = std::find(ids.begin(), ids.end(), idBuilding);
    // Wraps around: from the last building the next is the first. A current building that is not
    // in the list also leads to the first one.
    GoTo(at == ids.end() || at + 1 == ids.end() ? ids.front() : *(at + 1));
}

void CraftingUI::OnClickGoToPreviousHouse() {
    const std::vector<std::string> ids = Candidates();
    const auto at = std::find(ids.begin(), ids.end(), idBuilding);
    // Covers an empty list too, where find returns end. Below this point there is at least one
    // entry, so back() is valid.
    if (at == ids.end()) return;
    GoTo(at == ids.begin() ? ids.back() : *(at - 1));
}

// The panel switches first, so it shows the new building even when the map, the camera or the
// building object cannot be found and the view stays where it is.
void CraftingUI::GoTo(const std::string& buildingId) {
    Init(buildingId);
    MapManager* map = MapManager::Instance();
    CameraController* camera = CameraController::Instance();
    if (map == nullptr || camera == nullptr) return;
    BuildingObject* building = map->GetBuildingById(buildingId);
    if (building == nullptr) return;
    engine::GameObject* target = building->gameObject();
    // Aims at the child that carries the sorting group when there is one, otherwise at the
    // building object itself.
    if (auto* group = target->GetComponentInChildren<engine::SortingGroup>(true))
        target = group->gameObject();
    camera->MoveTo(target, {}, 1);
}

// Shows the hint only to players up to HINT_MAX_LEVEL who have not completed it, and only while no
// slot holds a tool. It runs after the delay set in Init and again from the missing-items popup.
void CraftingUI::CheckSpawnPassiveTutorial() {
    if (DataWrapperInfo::Level() > HINT_MAX_LEVEL || passiveTutObject.Get() != nullptr) return;
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(HINT_ID) || passiveTutTemplate.empty()) return;
    for (const auto& s : slot)
        if (const SlotCrafting* view = s.Get(); view != nullptr && view->toolState() != nullptr) return;
    engine::GameObject* hint = engine::Engine::Current().Instantiate(passiveTutTemplate, gameObject());
    if (hint == nullptr) return;
    hint->SetName("PassiveTut_" + std::to_string(HINT_ID));
    PassiveTutorialObject::AssignId(hint, HINT_ID);
    hint->transform().localPosition = {};
    hint->transform().SetLocalScale(1);
    // Remembered so that the check at the top stops a second hint while this one exists.
    passiveTutObject = hint;
}

void CraftingUI::TapCompleteFirstSlot() {
    if (SlotCrafting* first = slot[0].Get()) first->OnClickComplete();
}

} // namespace game
