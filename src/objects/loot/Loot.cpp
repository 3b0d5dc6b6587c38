// Ground loot: the drop, the tap, Karl's pick-up and the items added whole.
#include "objects/loot/Loot.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperLoot.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/harvest/HarvestPayout.h"
#include "objects/minerals/Mineral.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/Notify.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/clouds/CloudManager.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"
#include "world/touch/TouchGridController.h"

namespace game {

namespace {
// Drops piles of items on the ground and lets Karl collect them. A drop picks a cell, saves the
// pile there and animates its fall; a tap checks the room and Karl's route and then opens the
// bubble. The confirmed harvest is queued with Karl and runs through activation, walking, the
// pick-up animation and completion, each step started by the callback of the one before. The flag
// isHarvesting ties these steps to Karl's queue, which regards the pile as finished once the flag
// is false.
Character* Karl() {
    CharacterController* workers = CharacterController::Instance();
    return workers != nullptr ? workers->GetCharacter(CharacterName::Karl) : nullptr;
}

void PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}
} // namespace

int Loot::TotalItem() const {
    int total = 0;
    for (const CountObject& item : items)
        if (ConfigWrapperItem::IsInventoryItem(item.id)) total += item.count;
    return total;
}

// The pile has to fit as a whole: with a maximum of 50 and 47 held, a pile weighing 3 passes and
// one weighing 4 does not.
bool Loot::HasRoom() const {
    return DataWrapperInfo::MaxInventory() - DataWrapperItem::InventoryCount() >= TotalItem();
}

void Loot::Drop(engine::Vector2Int targetCellPos, const std::vector<CountObject>& lying) {
    if (DataWrapperLoot::GetLootAtPos(targetCellPos) != nullptr) {
        // The search result is replaced by the original target when no empty cell is found within
        // DROP_RANGE, so the drop goes ahead either way.
        engine::Vector2Int free = targetCellPos;
        if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
            if (!paths->FindEmptyPosition(targetCellPos, {1, 1}, DROP_RANGE, free)) free = targetCellPos;
        targetCellPos = free;
    }
    // Saved under the cell finally chosen, because completion later removes the record by the
    // pile's cell.
    DataWrapperLoot::AddLoot(id, lying, targetCellPos);
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    const engine::Vector3 at = grid != nullptr ? grid->CellToWorld(targetCellPos) : engine::Vector3{};
    engine::Transform& t = gameObject()->transform();
    t.SetPosition(at + engine::Vector3(0, DROP_HEIGHT, 0));
    if (engine::Animator* appear = animator.Get()) {
        appear->SetEnabled(true);
        appear->Play("Appear");
    }
    Init(targetCellPos, lying);
    // Init places the pile on its cell; it falls there from half a unit above.
    t.SetPosition(at + engine::Vector3(0, DROP_HEIGHT, 0));
    engine::Tweens::Move(t, at, DROP_SECONDS).SetEase(engine::Ease::OutBack);
}

void Loot::Init(engine::Vector2Int cell, const std::vector<CountObject>& lying) {
    GridObject::Init(cell);
    items = lying;
    isHarvesting = false;
    completed_ = false;
    engine::WeakRef<Loot> self(this);
    // The mineral is looked up when the callback runs, not now, so what leaves the map is whatever
    // is registered on the cell by then.
    ManagerExtension::DelayInvoke(
        this,
        [self, cell] {
            if (self.Get() == nullptr) return;
            if (MapManager* map = MapManager::Instance())
                if (Mineral* mineral = map->GetMineral(cell)) mineral->DeactivateMineral();
        },
        0);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (Loot* loot = self.Get())
                if (engine::Animator* appear = loot->animator.Get()) appear->SetEnabled(false);
        },
        APPEAR_SECONDS);
}

void Loot::SetAlpha(float alpha) {
    if (engine::SpriteRenderer* renderer = avatar.Get()) renderer->color = engine::Color(1, 1, 1, alpha);
}

void Loot::OnClick() {
    if (isHarvesting) return;
    if (BuildingManager* building = BuildingManager::Instance();
        building != nullptr && building->IsMovingState())
        return;
    engine::Transform& t = gameObject()->transform();
    // Stopping the running tweens and resetting the scale keeps quick taps from starting the pulse
    // at a half-grown size.
    engine::Tweens::Kill(t);
    t.localScale = {1, 1, 1};
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(t, 1.15f, 0.2))
        .Append(engine::Tweens::Scale(t, 1.0f, 0.2));
    // Room is tested before anything is selected, since a pile that does not fit whole is not
    // offered for harvest.
    if (!HasRoom()) {
        Notify::Post(GameUtils::GetTranslateText("Max storage"));
        return;
    }
    HarvestMineralUI* bubble = harvestUI.Get();
    // With the bubble already open, the tap is handed to it and the selection and route check
    // below are skipped.
    if (bubble != nullptr && bubble->IsShown()) {
        bubble->OnClick();
        return;
    }
    if (IOutlineGridObject* before = TouchGridController::LatestClickedObject();
        before != nullptr && before != this)
        before->SetOutline(false);
    TouchGridController::SetLatestClickedObject(this);
    SetOutline(true);
    Character* karl = Karl();
    if (karl != nullptr && karl->CanMoveTo(area.AllPositionNextTo())) {
        // A pile costs nothing and has no level requirement, hence the zero price and level 0.
        if (HarvestMineralUI* shown = HarvestBubble()) shown->Show(true, CountObject::Zero(), 0);
    } else {
        Notify::Post(GameUtils::GetTranslateText("Notis_cannotmove"));
    }
}

void Loot::OnClickHarvest() {
    if (isHarvesting) return;
    Character* karl = Karl();
    if (karl == nullptr || !karl->CanMoveTo(area.AllPositionNextTo())) return;
    SetAlpha(0.5f);
    // Set before the command is queued: it blocks further taps, and the done test below would
    // report a finished harvest if it were still false.
    isHarvesting = true;
    SetOutline(false);
    engine::WeakRef<Loot> self(this);
    // The callbacks are, in order, the done test, the start and the refusal. They hold the pile
    // weakly, and a pile that is gone counts as done so that Karl's queue can move on.
    karl->SubscribeHarvestCommand(
        CountObject::Zero(),
        [self] {
            const Loot* loot = self.Get();
            return loot == nullptr || loot->IsMineralHarvesCompleted();
        },
        [self] {
            if (Loot* loot = self.Get()) loot->OnActivateHarvestCommand();
        },
        [self] {
            if (Loot* loot = self.Get()) loot->OnFailValidateHarvestCommand();
        });
}

void Loot::OnFailValidateHarvestCommand() {
    SetAlpha(1);
    isHarvesting = false;
}

void Loot::OnActivateHarvestCommand() {
    // Other harvests may have filled the inventory while this command waited in the queue, so the
    // room is tested again before Karl sets off.
    if (!HasRoom()) {
        OnFailValidateHarvestCommand();
        return;
    }
    Character* karl = Karl();
    std::vector<engine::Vector2Int> path;
    // The first neighbouring cell that Karl can reach wins, and path then holds the route to it.
    bool found = false;
    if (karl != nullptr)
        for (const engine::Vector2Int cell : area.AllPositionNextTo())
            if ((found = karl->CanMoveTo(cell, path))) break;
    if (!found) {
        // Left set, the flag would hold Karl's queue for good.
        OnFailValidateHarvestCommand();
        FirebaseServiceController::LogRandom("loot_harvest", "no path to the loot");
        return;
    }
    isHarvesting = true;
    engine::WeakRef<Loot> self(this);
    karl->Move(
        path,
        [self] {
            if (Loot* loot = self.Get()) loot->StartHarvestResource();
        },
        true, false, PlayerAnimation::Walk, 0);
}

void Loot::StartHarvestResource() {
    Character* karl = Karl();
    if (karl == nullptr || completed_ || !gameObject()->activeInHierarchy()) return;
    karl->ChangePose(gameObject()->transform().position() - karl->transform().position());
    PlaySound(startHarvestClip);
    engine::WeakRef<Loot> self(this);
    karl->PlayAnimation(harvestAnimation, PICK_UP_SECONDS, [self] {
        if (Loot* loot = self.Get()) loot->CompleteHarvestResource();
    });
}

void Loot::CompleteHarvestResource() {
    // Guards the payment: a second call for the same pile would add its items again. Init clears
    // the flag when the object is given a new pile.
    if (completed_) return;
    completed_ = true;
    const engine::Vector2Int cell = area.position;
    // Picked up whole and unlogged: the loot is what a harvest could not fit, already logged as earned.
    HarvestPayout::Pay({.source = id,
                        .rewards = items,
                        .earnLog = HarvestPayout::Log::Silent,
                        .fit = HarvestPayout::Fit::Whole,
                        .from = gameObject(),
                        .overlay = true});
    PlayHarvestFx();
    UnsubscribeOccupiedTiles();
    PlaySound(finishHarvestClip);
    if (CloudManager* clouds = CloudManager::Instance()) clouds->CheckCloudActive(cell, CLOUD_RANGE);
    // The record is removed before the save, so the stored game no longer holds a pile whose items
    // have just been added.
    DataWrapperLoot::RemoveLoot(cell);
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({id}));
    HarvestPayout::CountMined(id);
    gameObject()->SetActive(false);
    // Cleared last, when the pile is paid out and hidden, because this is the change that the
    // queued command's done test looks for.
    isHarvesting = false;
}

} // namespace game
