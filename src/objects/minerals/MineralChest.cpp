// The chest: its tap, its price and its opening.
#include "objects/minerals/MineralChest.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/sheets/ResourceData.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "objects/harvest/HarvestPayout.h"
#include "objects/harvest/HarvestShortfall.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IChestPanel.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/clouds/CloudManager.h"
#include "world/map/MapManager.h"

namespace game {

namespace {

// Carries a chest from the tap to its removal from the map. A tap passes the quest lock and the
// route check, then gives the panel a callback to TryOpen, which compares the price with what the
// player holds: enough leads to payment, too little to the shortfall path, which can come back to
// TryOpen. The shared flag isHarvesting goes up just before payment and turns away later taps and
// presses. Price and rewards are settled at once and saved, while removal, harvest timestamp and
// mined count follow REMOVE_AFTER_SECONDS later with a save of their own.
void PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace

void MineralChest::OnClick() {
    if (isHarvesting) return;
    PlayTapScale();
    const ResourceData* row = Data();
    if (row == nullptr) {
        engine::Log::Error("chest " + id + ": no design row");
        return;
    }
    // An empty unlockQuest means no lock. The test stands before SelectAsLatest and the route
    // search, so a locked chest answers with its tap animation and the notice alone.
    if (!row->unlockQuest.empty() && !DataWrapperQuest::IsQuestCompleted(row->unlockQuest)) {
        Notify::Post(GameUtils::GetTranslateText("Not unlocked"));
        return;
    }
    SelectAsLatest();
    CharacterController* workers = CharacterController::Instance();
    Character* main = workers != nullptr ? workers->GetCharacter(mainCharacter) : nullptr;
    harvestor = main;
    const std::vector<engine::Vector2Int> ring = area.AllPositionNextTo();
    if (main != nullptr && main->CanMoveTo(ring)) {
        OpenPanel();
        return;
    }
    // Second chance when the main character has no route: the cells around the chest are tried for
    // Karl in ring order, and the first one with a route wins, not the nearest. If there is no
    // main character the panel still opens, with nobody moved.
    if (Character* karl = workers != nullptr ? workers->GetCharacter(CharacterName::Karl) : nullptr) {
        std::vector<engine::Vector2Int> path;
        for (const engine::Vector2Int cell : ring) {
            // An empty path is skipped even when the cell counts as reachable, because path.back()
            // is read below and is undefined on an empty vector.
            if (!karl->CanMoveTo(cell, path) || path.empty()) continue;
            // The chest's own character is brought to where Karl's route would end.
            if (MapManager* map = MapManager::Instance(); map != nullptr && main != nullptr)
                main->transform().SetPosition(Character::CellWorld(map->GetNearestAnchorPos(path.back())));
            OpenPanel();
            return;
        }
    }
    Notify::Post(GameUtils::GetTranslateText("Can not find path yet"));
}

// Without a panel the tap ends here silently. The callback holds a weak reference, so a button
// pressed after the chest is gone does nothing.
void MineralChest::OpenPanel() {
    IChestPanel* panel = Seam<IChestPanel>::Instance();
    if (panel == nullptr) return;
    engine::WeakRef<MineralChest> self(this);
    panel->Show(id, [self] {
        if (MineralChest* chest = self.Get()) chest->TryOpen();
    });
}

// The price is read anew on each attempt, so a retry never works with an old one. With no design
// row an empty CountObject is compared instead; should that pass, CompleteHarvestResource still
// stops at the missing row.
void MineralChest::TryOpen() {
    const ResourceData* row = Data();
    engine::WeakRef<MineralChest> self(this);
    OnOpenChest(
        row != nullptr ? row->cost : CountObject{},
        [self] {
            if (MineralChest* live = self.Get()) live->OnActiveOpenChest();
        },
        [self] {
            if (MineralChest* live = self.Get()) live->OnFailValidateOpenChest();
        });
}

void MineralChest::OnOpenChest(const CountObject& cost, const std::function<void()>& onActivate,
                               const std::function<void()>& onFailValidate) {
    // Holding exactly the price is enough: at a cost of 50, 50 held activates and 49 fails.
    // Nothing is spent here; payment waits for CompleteHarvestResource.
    if (DataWrapperItem::GetItem(cost.id) < cost.count) {
        if (onFailValidate) onFailValidate();
    } else if (onActivate) {
        onActivate();
    }
}

void MineralChest::OnActiveOpenChest() {
    if (isHarvesting) return;
    if (startHarvestClip) {
        // The clip is copied into the callback, which therefore reads nothing from the chest when
        // it runs. At 3 s it starts about one second before the 4 s removal and its finishing
        // sound.
        engine::AudioClipPtr clip = startHarvestClip;
        ManagerExtension::DelayInvoke(
            this, [clip] { PlaySound(clip); }, START_SOUND_AFTER);
    }
    CompleteHarvestResource(false);
}

void MineralChest::OnFailValidateOpenChest() {
    const ResourceData* row = Data();
    engine::WeakRef<MineralChest> self(this);
    // The retry goes through TryOpen rather than straight to payment, so the price is checked
    // again against what the player holds by then.
    HarvestShortfall::Follow(row != nullptr ? row->cost : CountObject{}, *this, [self] {
        if (MineralChest* again = self.Get()) again->TryOpen();
    });
    SetTransparent(false);
    isHarvesting = false;
}

void MineralChest::CompleteHarvestResource(bool /*isExplode*/) {
    // A chest that belongs to a map other than the current one neither pays nor opens.
    if (mapId != PlayerPrefController::CurrentMap()) return;
    // Paid once: until it leaves the map the chest takes no second payment, from a tap or the panel's
    // button pressed again.
    if (isHarvesting || !gameObject()->activeInHierarchy()) return;
    const ResourceData* row = Data();
    if (row == nullptr) return;
    // Raised before Pay, so a call that came back here during the payment would be turned away.
    isHarvesting = true;
    // The chest's spend is not logged: its opening is (LogOpenChest).
    HarvestPayout::Pay({.source = id, .price = row->cost, .spendLog = HarvestPayout::Log::Silent});
    // Drawn once: the same list goes to the panel or the direct grant, and its first entry to the
    // log.
    const std::vector<CountObject> rewards = ChooseRewards(*row, engine::Random::Instance().Range(0, 100));

    IChestPanel* panel = Seam<IChestPanel>::ExistingInstance();
    if (panel != nullptr && panel->HasOpeningView()) {
        panel->PopupGiftInit(rewards);
    } else {
        // Without the panel's opening view nothing would grant what was paid for: it is granted here.
        engine::Log::Warning("chest " + id + " opened without its panel; its rewards are granted at once");
        HarvestPayout::Pay(
            {.source = IChestPanel::EARN_SOURCE, .rewards = rewards, .fit = HarvestPayout::Fit::Whole});
    }
    // This save covers the payment without waiting for the removal; RemoveFromMap saves again for
    // the timestamp and the mined count.
    Save();
    engine::WeakRef<MineralChest> self(this);
    const CountObject first = rewards.empty() ? CountObject{} : rewards.front();
    // If the chest is destroyed during the wait, neither the removal nor the log entry happens.
    // The last logged value joins map and zone, so map 2 without a MapManager gives "2_-1".
    ManagerExtension::DelayInvoke(
        this,
        [self, first] {
            if (MineralChest* chest = self.Get()) {
                chest->RemoveFromMap();
                FirebaseServiceController::LogOpenChest(
                    chest->id, first.id, first.count, std::to_string(DataWrapperInfo::Level()),
                    std::to_string(PlayerPrefController::CurrentMap()) + "_" +
                        std::to_string(MapManager::Instance() != nullptr
                                           ? MapManager::Instance()->GetZone(chest->CurrentCellPos())
                                           : -1));
            }
        },
        REMOVE_AFTER_SECONDS);
}

void MineralChest::RemoveFromMap() {
    // Copied before DeactivateMineral, so the timestamp and the cloud check do not depend on what
    // deactivation does to area.
    const engine::Vector2Int cell = area.position;
    DeactivateMineral();
    DataWrapperResource::SetResourceHarvestTimestamp(cell);
    PlaySound(finishHarvestClip);
    if (CloudManager* clouds = CloudManager::Instance()) clouds->CheckCloudActive(cell, CLOUD_RANGE);
    HarvestPayout::CountMined(id);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({id}));
    Save();
}

} // namespace game
