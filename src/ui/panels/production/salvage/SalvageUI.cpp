// The salvage panel's opening, cards, drop and tap salvaging, ad reduction, reward box and closing.
#include "ui/panels/production/salvage/SalvageUI.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperTool.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/ToolState.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/SortingGroup.h"
#include "liveops/ads/AdsController.h"
#include "liveops/panels/ShopPanel.h"
#include "objects/buildings/production/SalvageBuilding.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "progression/rewards/PopupGift.h"
#include "ui/panels/UpgradeButton.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/production/crafting/ToolCards.h"
#include "ui/panels/production/crafting/ToolUI.h"
#include "ui/panels/production/salvage/SalvageSlotCrafting.h"
#include "ui/panels/production/salvage/SalvageToolDetails.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "world/camera/CameraController.h"
#include "world/map/MapManager.h"

#include <algorithm>

namespace game {

namespace {

// Runs the salvage panel from opening to closing. Init binds the cards and slots for one building
// and sets a delayed hint. A tap stores its tool in currentToolDrag, and ConfirmCrafting then
// starts the salvage or offers the missing items. Craft and the ad reward send OnAlterCrafting,
// which returns through Handle to refresh the slots and the ad button. Delayed work holds the
// panel by weak reference, and Close refuses while the reward box shows.
void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(clip);
}

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// The first salvage of each tool on an island starts without complete materials.
bool IsFirstSalvage(const std::string& tool) {
    // A missing record does not count as a first salvage; only one that exists and still stands at
    // 0 does.
    const AchievementState* started = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, tool);
    return started != nullptr && started->count <= 0;
}

} // namespace

void SalvageUI::OnEnable() {
    ProductionPanel::OnEnable();
    salvage_.Subscribe();
}

void SalvageUI::OnDisable() {
    salvage_.Unsubscribe();
    ProductionPanel::OnDisable();
}

void SalvageUI::Init(const std::string& building) {
    DataWrapperTool::SortCraftToolByBuildingId(building);
    Open(building);
    // Hidden on opening, so the first tap only shows a tool's details; OnClickElement reads this
    // active state to decide whether a tap salvages.
    if (SalvageToolDetails* detail = toolDetail.Get()) detail->gameObject()->SetActive(false);
    // Binding goes before popping, because it decides which cards are shown and PopCards animates
    // the shown ones.
    toolcards::BindCards(*this, toolcards::ToolsOf(building, "SalvageUI"), "SalvageUI");
    toolcards::PopCards(toolElements);
    SortSlot();
    CheckBtnReduceTimeActive();
    InitUpgrade();
    toolcards::RaiseSlotRow(slotCraftingHolder.Get());
    if (engine::Text* label = textReduceTime.Get()) {
        // The reward is in seconds and the division drops the remainder: 600 shows as 10 minutes,
        // 90 as 1.
        const int minutes = FirebaseServiceController::GetAdsReward(ADS_PLACEMENT).intValue / 60;
        label->text = GameUtils::GetTranslateText("Reduce 10 minutes crafting", {std::to_string(minutes)});
    }
    // Opening again before an earlier hint was due would otherwise leave two of them pending.
    CancelPendingHint();
    const engine::WeakRef<SalvageUI> self(this);
    pendingHint_ = ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (SalvageUI* panel = self.Get()) panel->CheckSpawnPassiveTutorial();
        },
        static_cast<float>(HINT_DELAY), true);
    if (PopupGift* box = popupGift.Get()) box->gameObject()->SetActive(false);
}

void SalvageUI::InitUpgrade() {
    UpgradeButton* upgrade = btnUpgrade.Get();
    if (upgrade == nullptr) return;
    const engine::WeakRef<SalvageUI> self(this);
    // The button's callback goes through Close, so the reward box and the opening animation can
    // hold the panel open here too.
    upgrade->Init(idBuilding, [self] {
        if (SalvageUI* panel = self.Get()) panel->Close();
    });
}

std::vector<std::string> SalvageUI::GetSortedDataByUnlockLevel(const std::vector<std::string>& dataIds) {
    return toolcards::SortedByUnlockLevel(dataIds, "SalvageUI");
}

void SalvageUI::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnDataChange:
        InitUpgrade();
        break;
    case ZelMessageType::OnLevelUp:
        // Cards choose their grey look when they are bound, so a new level shows on them at the
        // next opening.
        Close();
        break;
    case ZelMessageType::OnAlterCrafting:
        // Queue changes made by Craft, by a collected slot and by the ad reward all arrive here,
        // so none of them has to sort the slots itself.
        SortSlot();
        CheckBtnReduceTimeActive();
        break;
    default:
        break;
    }
}

void SalvageUI::OnClickElement(ToolUI& card) {
    toolcards::Select(toolElements, card);
    SalvageToolDetails* detail = toolDetail.Get();
    // With the details of any tool showing, a tap salvages the tapped tool.
    if (detail != nullptr && detail->gameObject()->activeSelf() && card.IsLevelPlayerEnough()) {
        // ConfirmCrafting takes its tool from this field rather than from a parameter, so it has
        // to be set before the call.
        currentToolDrag = card.ID;
        // Without room in the queue the tap ends here, and the details stay on the tool they
        // showed.
        if (!FreeSlot()) return;
        ConfirmCrafting();
    }
    // This runs after a salvage as well: Craft hides the card and this shows it again, so the next
    // tap on a tool the player's level allows salvages at once.
    if (detail != nullptr) detail->Init(card.ID);
}

bool SalvageUI::HoldsAll(const std::string& toolId) {
    const ToolData* row = ConfigWrapperItem::GetToolData(toolId);
    if (row == nullptr) return false;
    // A tool with an empty requirement list passes, as there is nothing to lack.
    return std::all_of(row->requirements.begin(), row->requirements.end(), [](const CountObject& need) {
        return DataWrapperItem::GetItem(need.id) >= need.count;
    });
}

void SalvageUI::ConfirmCrafting() {
    const ToolData* row = ConfigWrapperItem::GetToolData(currentToolDrag);
    if (row == nullptr) {
        engine::Log::Error("SalvageUI: no tool row for " + currentToolDrag + "; nothing is salvaged");
        return;
    }
    // The first salvage takes what is held of each requirement; the counts stop at 0.
    const bool holdsAll = HoldsAll(currentToolDrag);
    if (holdsAll || IsFirstSalvage(currentToolDrag)) {
        // Only a first salvage with something short takes the second branch; with everything held,
        // even the first one is paid in full.
        Craft(holdsAll ? DataWrapperTool::CraftTool(currentToolDrag)
                       : DataWrapperTool::CraftToolWithWhatIsHeld(currentToolDrag));
        CheckBtnReduceTimeActive();
        Save();
        // Both are needed: one removes a hint already on screen, the other stops one that is still
        // waiting for its delay.
        DestroyHint();
        CancelPendingHint();
        return;
    }
    std::vector<CountObject> missing;
    for (const CountObject& need : row->requirements) {
        if (need.id == DataWrapperItem::ENERGY) {
            if (BuildingUI* menu = BuildingUI::Instance()) menu->Show(BuildingUI::TAB_ENERGY);
            continue;
        }
        if (need.id == DataWrapperItem::GEM) {
            if (ShopPanel* shop = ShopPanel::Instance()) shop->Show();
            continue;
        }
        // Needing 5 and holding 2 lists 3; holding 5 or more gives 0 or less and lists nothing.
        const int shortfall = need.count - DataWrapperItem::GetItem(need.id);
        if (shortfall >= 1) missing.push_back(CountObject(need.id, shortfall));
    }
    // Energy and gems are never listed, so this is empty when no other item is short, and the
    // offer popup is not opened.
    if (missing.empty()) return;
    ResourceMissingMultiple* popup = ResourceMissingMultiple::Instance();
    if (popup == nullptr) return;
    const engine::WeakRef<SalvageUI> self(this);
    // The callbacks may run after the panel is gone, so each looks it up again. The purchase
    // salvages whatever currentToolDrag names at that moment, so the field must keep the tool
    // until then.
    popup->Init(
        std::move(missing),
        [self] {
            SalvageUI* panel = self.Get();
            if (panel == nullptr) return;
            // The purchase buys the listed items only: energy or gems still short keep the salvage from
            // starting, and what was bought stays in the storage.
            if (!HoldsAll(panel->currentToolDrag)) {
                engine::Log::Warning("SalvageUI: " + panel->currentToolDrag +
                                     " still lacks energy or gems after the purchase; nothing is salvaged");
                return;
            }
            panel->Craft(DataWrapperTool::CraftTool(panel->currentToolDrag));
            Play(panel->finishGemClip);
            Save();
        },
        [self] {
            if (SalvageUI* panel = self.Get()) {
                panel->DestroyHint();
                panel->CancelPendingHint();
            }
        },
        [self] {
            if (SalvageUI* panel = self.Get()) panel->CheckSpawnPassiveTutorial();
        });
}

// Finishes a started salvage: sound, queue order, message, then hiding the drag picture and the
// details. A null entry means nothing was queued, and then none of this happens.
void SalvageUI::Craft(ToolState* entry) {
    if (entry == nullptr) return;
    if (MapManager* map = MapManager::Instance())
        if (auto* building = dynamic_cast<SalvageBuilding*>(map->GetBuildingById(idBuilding)))
            Play(building->craftingClip);
    // Sorted before the message goes out, since its handler lays out the slots from this queue.
    DataWrapperTool::SortCraftToolByBuildingId(idBuilding);
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
    if (engine::Image* drag = toolDrag.Get()) drag->gameObject()->SetActive(false);
    if (SalvageToolDetails* detail = toolDetail.Get()) detail->gameObject()->SetActive(false);
}

void SalvageUI::CheckBtnReduceTimeActive() {
    const std::vector<ToolState*> queue = Queue();
    AdsController* ads = AdsController::Instance();
    // The order of the tests matters: the queue must be known to hold an entry before its front is
    // read, and the ads controller must exist before it is asked. A front entry with less than a
    // second left gets no offer.
    const bool offer = !queue.empty() && DataWrapperTool::RemainingOf(*queue.front()) >= 1 &&
                       ads != nullptr && ads->CanShowAds(ADS_PLACEMENT) &&
                       ads->GetAdsCooldownSecond(ADS_PLACEMENT) < 1 && ads->IsRewardVideoAdsReady();
    SetActive(btnReduceTime, offer);
    if (offer) FirebaseServiceController::LogAdsShow(ADS_PLACEMENT);
}

void SalvageUI::OnReduceTimeReward() {
    FirebaseServiceController::LogAdsView(ADS_PLACEMENT);
    if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(ADS_PLACEMENT);
    const std::vector<ToolState*> queue = Queue();
    if (!queue.empty()) {
        // At most what the first entry has left, taken once for the whole queue; the rest is dropped.
        const int64_t reward = std::max(FirebaseServiceController::GetAdsReward(ADS_PLACEMENT).intValue, 0);
        // With a reward of 600 and 250 seconds left on the first entry the cut is 250, and every
        // entry's start moves back by 250. A negative reward was raised to 0 above, so it cannot
        // lengthen the wait.
        const int64_t cut = std::min(reward, DataWrapperTool::RemainingOf(*queue.front()));
        for (ToolState* entry : queue)
            entry->timeStampCreate = static_cast<int32_t>(entry->timeStampCreate - cut);
    }
    // Reported before OnAlterCrafting is sent, because that message's handler asks the controller
    // again whether the ad can be offered.
    if (AdsController* ads = AdsController::Instance()) ads->OnWatchAdsCompleted(ADS_PLACEMENT);
    Save();
    Send(Message::Of<ZelMessageType::OnAlterCrafting>());
}

void SalvageUI::EarnReward(const std::vector<CountObject>& rewards) {
    PopupGift* box = popupGift.Get();
    if (box == nullptr) {
        // A template without its box: the set is granted at once rather than lost.
        engine::Log::Error("SalvageUI: no reward box on the template; the reward is granted directly");
        for (const CountObject& item : rewards) {
            GameUtils::LogCurrencyEarn(item.id, EARN_SOURCE, item.count, EARN_SUB_SOURCE);
            DataWrapperItem::AddItem(item.id, item.count);
        }
        Save();
        return;
    }
    // From here the box does the granting. Adding the items here as well would give the set twice;
    // only the fallback above does so itself.
    box->gameObject()->SetActive(true);
    box->Init(rewards, REWARD_BOX, EARN_SOURCE, EARN_SUB_SOURCE);
}

// Shows a set that did not come from one of the panel's slots: the camera moves to the
// MAP_BUILDING building and the panel opens for it with the box on top. Without a map, a camera or
// that building the move is skipped, but the reward is still given.
void SalvageUI::EarnRewardOutside(const std::vector<CountObject>& rewards) {
    MapManager* map = MapManager::Instance();
    CameraController* camera = CameraController::Instance();
    if (map != nullptr && camera != nullptr)
        if (BuildingObject* building = map->GetBuildingById(MAP_BUILDING)) {
            engine::GameObject* target = building->gameObject();
            // The camera aims at the object carrying the sorting group where there is one, and
            // otherwise at the building's own object.
            if (auto* group = target->GetComponentInChildren<engine::SortingGroup>(true))
                target = group->gameObject();
            camera->MoveTo(target, {}, CAMERA_SECONDS);
            camera->Zoom(MAP_ZOOM, CAMERA_SECONDS);
        }
    // Init must come before EarnReward because it hides the reward box; the other way round the
    // set would vanish as soon as it was shown.
    Init(MAP_BUILDING);
    EarnReward(rewards);
    // Makes the next Close that gets past the reward box switch the panel off directly, without
    // waiting for the popup to be fully open.
    forceClose = true;
}

// A template without a box counts as not showing one, so neither closing nor harvesting gets stuck
// on it.
bool SalvageUI::IsRewardBoxShown() const {
    const PopupGift* box = popupGift.Get();
    return box != nullptr && box->IsShown();
}

void SalvageUI::Close() {
    // Tested before forceClose, so a refused Close leaves the flag set for the call that follows
    // once the box is gone.
    if (IsRewardBoxShown()) return;
    if (forceClose) {
        forceClose = false;
        gameObject()->SetActive(false);
        return;
    }
    // A Close that comes while the popup is not fully open is dropped, not remembered; the caller
    // has to ask again.
    if (!PopupBehaviour::IsFullyOpen(popup.Get())) return;
    const engine::WeakRef<SalvageUI> self(this);
    CloseWith(popup.Get(), [self] {
        if (SalvageUI* panel = self.Get()) panel->forceClose = false;
    });
}

// Puts up the hint only for a player up to HINT_MAX_LEVEL, with no hint present, a template set
// and every slot free. It is called after the opening delay and by the missing-items popup, so it
// tests all of this anew each time.
void SalvageUI::CheckSpawnPassiveTutorial() {
    if (DataWrapperInfo::Level() > HINT_MAX_LEVEL || passiveTutObject.Get() != nullptr) return;
    if (passiveTutTemplate.empty()) return;
    // A single slot holding an entry, running or done, is enough to keep the hint away.
    for (const auto& s : slot)
        if (const SalvageSlotCrafting* view = s.Get(); view != nullptr && view->toolState() != nullptr)
            return;
    engine::GameObject* hint = engine::Engine::Current().Instantiate(passiveTutTemplate, gameObject());
    if (hint == nullptr) return;
    hint->SetName("PassiveTut_" + std::to_string(HINT_ID));
    hint->transform().localPosition = {};
    hint->transform().SetLocalScale(1);
    // This reference is what the test at the top reads, so a second call does not stack another
    // hint on the first.
    passiveTutObject = hint;
}

// Collects for the tutorial from the first slot only. HarvestOnTut makes its own test, so nothing
// happens while that slot is empty or its salvage still runs.
void SalvageUI::HarvestFirstSlotOnTut() {
    if (SalvageSlotCrafting* first = slot[0].Get()) first->HarvestOnTut();
}

} // namespace game
