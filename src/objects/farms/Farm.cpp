// The farm plots: planting, the three growth stages, the harvest and its storage overflow, the skip.
#include "objects/farms/Farm.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/ids/Constants.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/island/DataWrapperPlant.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/accessors/progress/DataWrapperTutorialDialog.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/FarmState.h"
#include "data/records/saved/Vector2IntSerializable.h"
#include "data/records/sheets/PlantData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/RemoteContent.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Physics2D.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/buildings/TimedCollect.h"
#include "objects/farms/HarvestCropUI.h"
#include "objects/farms/PlantCatalogue.h"
#include "objects/farms/PlantingUI.h"
#include "objects/loot/Loot.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <algorithm>

namespace game {

namespace {
void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

void Play(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// The sheet gives minutes: a harvestTime of 5 makes 300 seconds. Widening before the
// multiplication keeps large values from overflowing 32 bits.
int64_t GrowSeconds(const PlantData& row) {
    return static_cast<int64_t>(row.harvestTime) * 60;
}
} // namespace

// ---- Records --------------------------------------------------------------------------------------

FarmState* Farm::farmState() const {
    // Looked up by plot number at each use. The numbers start at 1, because CreateGridObject takes
    // the size of the list after adding its record.
    return DataWrapperPlant::GetFarmStateByIndex(index);
}

std::string Farm::PlantId() const {
    const FarmState* state = farmState();
    return state != nullptr ? state->plantId : std::string();
}

// A crop the catalogue does not know counts as no plant, so such a plot is shown empty and can be
// planted again.
bool Farm::HasPlant() const {
    const FarmState* state = farmState();
    return state != nullptr && !state->plantId.empty() && PlantCatalogue::IsKnown(state->plantId);
}

// When every plot is planted the first one is returned, so a caller that needs a free plot must
// still ask HasPlant. Null comes back only when the map has no plots.
Farm* Farm::GetEmptyFarm(const MapManager& map) {
    const std::vector<Farm*> plots = map.GetAllFarmOnMap();
    if (plots.empty()) {
        engine::Log::Error("No Farm");
        return nullptr;
    }
    for (Farm* plot : plots)
        if (!plot->HasPlant()) return plot;
    return plots.front();
}

// The second stage starts at half the time and the last at the full time. With a total of 300
// seconds, 149 gives 0, 150 gives 1 and 300 gives 2. A negative elapsed time, as after the clock
// was set back, gives 0.
int Farm::StageAt(int64_t elapsed, int64_t total) {
    if (elapsed >= total) return 2;
    return elapsed >= total / 2 ? 1 : 0;
}

// ---- Restoring, placing, moving -------------------------------------------------------------------

void Farm::InitFarm(int plotIndex, engine::Vector2Int cell) {
    // Must be set before anything asks for the record, since farmState and HasPlant look it up by
    // this number.
    index = plotIndex;
    GridObject::Init(cell);
    DeactivateMineralsUnderNextFrame();
    // Ripeness is not read from a saved flag: it starts as false, and Grow sets it again once the
    // planting stamp shows that the time has passed.
    CanHarvest = false;
    const FarmState* state = farmState();
    if (state == nullptr)
        engine::Log::Error("Farm: plot " + std::to_string(plotIndex) + " has no saved record");
    if (state != nullptr && !state->plantId.empty() && !PlantCatalogue::IsKnown(state->plantId))
        engine::Log::Error("Farm: plot " + std::to_string(plotIndex) + " holds the unknown crop \"" +
                           state->plantId + "\"; it is shown empty");
    if (engine::SpriteRenderer* crop = cropSprite.Get()) SetShown(crop->gameObject(), HasPlant());
    if (HarvestMineralUI* bubble = harvestUI.Get()) SetShown(bubble->gameObject(), false);
    if (HasPlant()) RestartGrow();
}

void Farm::CreateGridObject() {
    DataWrapperPlant::CreateFarm(Vector2IntSerializable(area.position));
    // The record is created first, so the size of the list is the number of the new plot: with two
    // plots standing, the third gets 3. A size of 0 means that no record could be added.
    const int number = static_cast<int>(DataWrapperPlant::GetFarms().size());
    if (number == 0) {
        engine::Log::Error("Farm: no island to place the plot on");
        return;
    }
    InitFarm(number, area.position);
    MapManager* map = MapManager::Instance();
    if (map != nullptr) map->SubscribeFarm(this);
    // Counted after the plot has been added to the map, so that it is included.
    const int plots = map != nullptr ? map->GetFarmCount() : number;
    if (AchievementState* built =
            DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, Constants::ID::FARM_ID))
        built->count = plots;
    // The message carries the same total as the counter, not a step of one.
    Send(Message::Of<ZelMessageType::OnBuildHouse>({Constants::ID::FARM_ID, plots, this}));
    Save();
    // Only the first plot brings up the hint.
    if (number == 1) CheckSpawnPassiveTutorial();
}

// Plots are found by number and not by cell, so unlike a decoration's record this one needs no old
// position to be moved.
void Farm::UpdatePosition() {
    DataWrapperPlant::UpdateFarmPosition(index, Vector2IntSerializable(area.position));
    Save();
}

void Farm::SubscribeObstacle() {
    // Only the inner cells, as for buildings: walkers may pass along the plot's border.
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->SubscribeObstacle(GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
}

void Farm::UnsubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->UnsubscribeObstacle(GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
}

void Farm::OnActivate() {
    MoveableObject::OnActivate();
    if (engine::SpriteRenderer* crop = cropSprite.Get()) SetShown(crop->gameObject(), false);
    SetShown(plantDetailPanel.Get(), false);
}

// Turning the overlay off writes fixed values (midground, order 0, depth 0) and does not bring
// back what was there before. A template with other values would lose them after the first use.
// The crop's sorting group has its own order and is set even when there is no avatar.
void Farm::SetOverlay(bool isOverlay) {
    if (engine::GameObject* avatar = avatarHolder.Get()) {
        if (auto* picture = avatar->GetComponent<engine::SpriteRenderer>()) {
            picture->sortingLayerName =
                isOverlay ? Constants::SortingLayerName::FOREGROUND : Constants::SortingLayerName::MIDGROUND;
            picture->sortingOrder = isOverlay ? OVERLAY_ORDER : 0;
        }
        avatar->transform().localPosition.z = isOverlay ? -2.0f : 0.0f;
    }
    if (engine::SortingGroup* group = cropGroup.Get())
        group->sortingOrder = isOverlay ? OVERLAY_CROP_ORDER : 0;
}

engine::Vector3 Farm::GetRenderPosition() {
    // Raised far up so that anything else under the finger is taken before the plot.
    const engine::GameObject* avatar = avatarHolder.Get();
    const engine::Vector3 at = avatar != nullptr ? avatar->transform().position() : transform().position();
    // Code that needs the visible spot has to subtract RENDER_RAISE again, as TryHarvest does for
    // the flying reward.
    return at + engine::Vector3(0, RENDER_RAISE, 0);
}

// ---- Tap ------------------------------------------------------------------------------------------

void Farm::Bounce() {
    engine::GameObject* avatar = avatarHolder.Get();
    engine::Transform& node = avatar != nullptr ? avatar->transform() : transform();
    // A second tap may come during the bounce. Ending the old tween and resetting the scale to 1
    // keeps the new one from starting at a half-grown size.
    engine::Tweens::Kill(node);
    node.SetLocalScale(1);
    auto sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::Scale(node, TAP_SCALE, TAP_SECONDS));
    sequence.Append(engine::Tweens::Scale(node, 1.0f, TAP_SECONDS));
    // Ties the sequence to the node so that the Kill at the next tap finds it.
    sequence.SetTarget(node);
}

void Farm::MoveCameraHere() {
    if (CameraController* camera = CameraController::Instance())
        camera->MoveTo(gameObject(), {0, 1, 0}, CAMERA_SECONDS);
}

// What a tap does depends on the plot: an empty one opens the seed picker, a growing one shows its
// name and time, and a ripe one brings up the harvest bubble and the cutter. A tap on a ripe plot
// whose bubble is already shown is passed on to the bubble.
void Farm::OnClick() {
    DataWrapperTutorialDialog::CompletePassiveTutorial(PLOT_HINT_ID);
    // The hint is completed by a tap on any plot, so it is taken off all of them, wherever it was
    // attached.
    if (const MapManager* map = MapManager::Instance())
        for (Farm* plot : map->GetAllFarmOnMap())
            plot->RemovePassiveTutorial();
    Bounce();
    Play(clickClip);
    if (!HasPlant()) {
        if (PlantingUI* picker = PlantingUI::Instance()) picker->Show(this);
        return;
    }
    if (!CanHarvest) {
        engine::GameObject* detail = plantDetailPanel.Get();
        if (detail != nullptr && !detail->activeSelf()) {
            // The name is filled in only as the panel opens; the time and the price are kept up to
            // date by Grow.
            if (engine::Text* name = textNamePlant.Get())
                name->text = GameUtils::GetTranslateText("name_" + PlantId());
            detail->SetActive(true);
        }
        HideDetailLater(DETAIL_SECONDS);
        return;
    }
    HarvestMineralUI* bubble = harvestUI.Get();
    if (bubble == nullptr) return;
    if (bubble->IsShown()) {
        // A bubble that is shown but not active still needs the camera and the cutter before it
        // gets the tap; an active one gets the tap alone.
        if (!bubble->IsActive()) {
            MoveCameraHere();
            if (HarvestCropUI* cutter = HarvestCropUI::Instance()) cutter->Show();
        }
        bubble->OnClick();
        return;
    }
    MoveCameraHere();
    LoadRewardIcon();
    if (HarvestCropUI* cutter = HarvestCropUI::Instance()) cutter->Show();
    bubble->Show(true, CountObject::Zero(), 0);
}

void Farm::HideDetailLater(float seconds) {
    engine::WeakRef<Farm> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (Farm* plot = self.Get()) SetShown(plot->plantDetailPanel.Get(), false);
        },
        seconds, true);
}

// Shows the icon of the reward, whose id may differ from the crop's. It is requested when the crop
// ripens and again when a tap opens the bubble, and without a sheet row or a sprite controller the
// old icon stays.
void Farm::LoadRewardIcon() {
    const PlantData* row = ConfigWrapperPlant::GetPlantData(PlantId());
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (row == nullptr || sprites == nullptr) return;
    engine::WeakRef<Farm> self(this);
    sprites->GetIconSprite(
        row->reward.id,
        [self](engine::SpritePtr sprite) {
            Farm* plot = self.Get();
            if (plot == nullptr || !sprite) return;
            if (engine::SpriteRenderer* icon = plot->harvestIcon.Get()) icon->sprite = std::move(sprite);
        },
        this);
}

// ---- Planting and growing -------------------------------------------------------------------------

void Farm::TryPlanting() {
    // Plants only while the picker is in its planting mode with a seed chosen and this plot is
    // empty, so a plot that already has a crop is left alone.
    PlantingUI* picker = PlantingUI::ExistingInstance();
    if (picker == nullptr || !picker->IsPlanting() || picker->CurrentPlantId.empty() || HasPlant()) return;
    // Copied so that the rest of the method works with one crop even if the picker's choice
    // changes meanwhile.
    const std::string plant = picker->CurrentPlantId;
    const std::string seedling = PlantCatalogue::SeedlingSpriteId(plant);
    if (seedling.empty()) return;
    // Tested before the hints, the counter and the record are touched, so a refused crop leaves no
    // trace.
    if (ConfigWrapperPlant::GetPlantData(plant) == nullptr) {
        engine::Log::Error("Farm: the crop \"" + plant + "\" has no sheet row; nothing is planted");
        return;
    }
    DataWrapperTutorialDialog::CompletePassiveTutorial(SEED_HINT_ID);
    picker->RemovePassiveTutorial();
    Play(plantClip);
    if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
        engine::WeakRef<Farm> self(this);
        sprites->GetGameplaySprite(
            seedling,
            [self](engine::SpritePtr sprite) {
                Farm* plot = self.Get();
                engine::SpriteRenderer* crop = plot != nullptr ? plot->cropSprite.Get() : nullptr;
                // The picture is dropped if the plot holds no crop when it arrives; otherwise a
                // seedling would stand on an empty plot.
                if (crop == nullptr || !sprite || !plot->HasPlant()) return;
                crop->sprite = std::move(sprite);
                SetShown(crop->gameObject(), true);
            },
            this);
    }
    if (AchievementState* started = DataWrapperQuest::GetAchievement(AchievementType::StartCrafting, plant))
        ++started->count;
    Send(Message::Of<ZelMessageType::OnStartCrafting>({plant, 1}));
    // Has to come before RestartGrow, because Grow ends at once when the record holds no plant.
    DataWrapperPlant::CreatePlant(plant, index);
    Save();
    RestartGrow();
}

void Farm::RestartGrow() {
    // A loop left from an earlier crop is stopped, so only one drives the plot's look and its
    // ripeness.
    StopCoroutine(growing_);
    growing_ = StartCoroutine(Grow());
}

// The stage must be 0, 1 or 2, as it indexes the array directly. If its picture is not loaded, the
// crop keeps its present look.
void Farm::ShowCrop(int stage) {
    engine::SpriteRenderer* crop = cropSprite.Get();
    const engine::SpritePtr& sprite = stages_[static_cast<std::size_t>(stage)];
    if (crop == nullptr || !sprite) return;
    if (crop->sprite != sprite) crop->sprite = sprite;
    SetShown(crop->gameObject(), true);
}

// Loads the three stage pictures, then checks the plot once a second until the crop is ripe.
// Progress is worked out from the saved planting time, so a crop also grows while the game is
// closed: one planted 400 seconds ago with a total of 300 is ripe on the first pass.
engine::Routine Farm::Grow() {
    const FarmState* state = farmState();
    if (state == nullptr || !HasPlant()) co_return;
    const std::string plant = state->plantId;
    const PlantData* row = ConfigWrapperPlant::GetPlantData(plant);
    if (row == nullptr) {
        engine::Log::Error("Farm: the crop \"" + plant + "\" has no sheet row; it does not grow");
        co_return;
    }
    // The three looks are asked for by address and must all be there before the crop shows its stage.
    stages_ = {};
    // Shared with the load callbacks, which may still finish after this task has been stopped; the
    // array lives as long as one of them holds it.
    auto wanted = std::make_shared<std::array<engine::SpritePtr, 3>>();
    for (int stage = 0; stage < PlantCatalogue::STAGE_COUNT; ++stage) {
        const std::string address = PlantCatalogue::StageAddress(plant, stage);
        auto request = engine::RemoteContent::Current().LoadSprite(address);
        request->OnCompleted([wanted, stage, address](const engine::ContentRequest<engine::SpritePtr>& done) {
            if (done.succeeded() && done.result())
                (*wanted)[static_cast<std::size_t>(stage)] = done.result();
            else
                engine::Log::Error("Farm: no growth picture \"" + address + "\"");
        });
    }
    // A named awaiter: GCC 12 destroys a temporary with a non-trivial destructor in a co_await expression
    // twice.
    engine::WaitUntil arrived{[wanted] {
        return std::all_of(wanted->begin(), wanted->end(),
                           [](const engine::SpritePtr& s) { return s != nullptr; });
    }};
    co_await arrived;
    stages_ = *wanted;
    const int64_t total = GrowSeconds(*row);
    while (true) {
        // The record is read again after each wait, because it may have changed or gone in the
        // meantime.
        state = farmState();
        // A harvested plot or one with another crop ends the loop here. Without this test an old
        // loop could mark the plot ripe again after its harvest.
        if (state == nullptr || state->plantId != plant) co_return;
        const int64_t elapsed = static_cast<int64_t>(TimeManager::UnixTimeNow()) - state->timeStampPlant;
        // The difference is limited to the int range before it is narrowed. After a skip it is a
        // large negative number, since the stamp is then 1.
        RefreshGrowPanel(static_cast<int>(std::clamp<int64_t>(total - elapsed, INT32_MIN, INT32_MAX)));
        if (elapsed < total) {
            ShowCrop(StageAt(elapsed, total));
            co_await engine::WaitSecondsRealtime{1};
            continue;
        }
        ShowCrop(2);
        // Ends the wait for good: the loop does not run on for a ripe crop, and the next planting
        // starts a new one.
        CanHarvest = true;
        LoadRewardIcon();
        co_return;
    }
}

void Farm::RefreshGrowPanel(int left) {
    if (engine::Text* time = textTimePlant.Get()) time->text = Utils::FormatTimeSecond(left);
    // The last argument is null because the time text has already been written above in its own
    // format.
    TimedCollect::Refresh(left, iconGem.Get(), textGemComplete.Get(), nullptr);
}

void Farm::OnClickComplete() {
    // Only a growing crop has a wait to end.
    const FarmState* state = farmState();
    if (state == nullptr || !HasPlant() || CanHarvest) return;
    const PlantData* row = ConfigWrapperPlant::GetPlantData(state->plantId);
    if (row == nullptr) return;
    // The price is based on the time left at the moment of the press, not on the figure last drawn
    // in the panel, which may be up to a second old.
    const int32_t left =
        TimedCollect::TimeLeft(state->timeStampPlant, static_cast<int32_t>(GrowSeconds(*row)));
    const TimedCollect::SkipPayment payment = TimedCollect::PaySkip(left, "reduce_time_farm");
    // Nothing has changed yet at this point, so the crop simply goes on growing.
    if (payment == TimedCollect::SkipPayment::NotEnoughGems) return;
    // The message goes out only when gems were really paid; any other result that gets this far
    // ends the wait without it.
    if (payment == TimedCollect::SkipPayment::Paid) Send(Message::Of<ZelMessageType::OnFinishTime>({"farm"}));
    ForceComplete();
}

void Farm::ForceComplete() {
    FarmState* state = farmState();
    if (state == nullptr || !HasPlant()) return;
    // A stamp of 1 makes the elapsed time far longer than any usual growth time: at 1700000000 it
    // is 1699999999 seconds. It must not be 0, because TryHarvest refuses a crop with that stamp.
    // A running Grow loop sees the new value on its next pass and ends by itself.
    state->timeStampPlant = 1;
    const std::string address = PlantCatalogue::StageAddress(state->plantId, 2);
    engine::WeakRef<Farm> self(this);
    // The ripe picture is requested here directly, since stages_ is still empty if Grow is waiting
    // for its own pictures.
    engine::RemoteContent::Current().LoadSprite(address)->OnCompleted(
        [self](const engine::ContentRequest<engine::SpritePtr>& done) {
            Farm* plot = self.Get();
            engine::SpriteRenderer* crop = plot != nullptr ? plot->cropSprite.Get() : nullptr;
            // The crop may have been harvested before the picture came; it must not reappear on an
            // empty plot.
            if (crop == nullptr || !done.succeeded() || !done.result() || !plot->HasPlant()) return;
            crop->sprite = done.result();
            SetShown(crop->gameObject(), true);
        });
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (Farm* plot = self.Get()) SetShown(plot->plantDetailPanel.Get(), false);
        },
        0.1f, true);
    // Set at once, so the crop can be harvested without waiting for the next pass of Grow.
    CanHarvest = true;
    Save();
    Play(finishGemClip);
}

// ---- Harvest --------------------------------------------------------------------------------------

void Farm::TryHarvest(bool isClicking) {
    // A harvest needs either the cutter in use or a direct click; a pointer that merely passes
    // over the plot takes nothing.
    if (!HarvestCropUI::IsHarvesting() && !isClicking) return;
    const FarmState* state = farmState();
    if (state == nullptr || state->timeStampPlant == 0 || !CanHarvest) return;
    const PlantData* row = ConfigWrapperPlant::GetPlantData(state->plantId);
    if (row == nullptr) {
        engine::Log::Error("Farm: the crop \"" + state->plantId + "\" has no sheet row; it stays");
        return;
    }
    const CountObject reward = row->reward;
    // Tests for room without looking at the size of the reward: with 49 of 50 places taken, a
    // reward of 3 still goes to the storage in full. At 50 of 50 the branch for the ground is
    // taken.
    if (DataWrapperItem::InventoryCount() < DataWrapperInfo::MaxInventory()) {
        DataWrapperItem::AddItem(reward.id, reward.count, false);
        // Takes off the raise that GetRenderPosition adds, so the reward flies from the crop
        // itself.
        engine::Vector3 from = GetRenderPosition() - engine::Vector3(0, RENDER_RAISE, 0);
        if (CameraController* camera = CameraController::Instance()) from = camera->WorldToOverlay(from);
        ItemProp::Spawn(reward.id, reward.count, engine::Vector2(from.x, from.y), true);
    } else if (!SpawnItemToGround({CountObject(reward.id, 1)})) {
        // One of the reward, whatever the sheet count: the rest of a full storage's harvest is not kept.
        Notify::Post(GameUtils::GetTranslateText("Not enough space"));
        // The crop, its ripeness and its record are untouched, so the harvest can be tried again
        // once there is room.
        return;
    }
    if (HarvestMineralUI* bubble = harvestUI.Get()) SetShown(bubble->gameObject(), false);
    if (engine::SpriteRenderer* crop = cropSprite.Get()) SetShown(crop->gameObject(), false);
    CanHarvest = false;
    Play(harvestClip);
    // The plot is emptied only after the reward has been handed over or dropped, and the save that
    // follows stores both changes together.
    DataWrapperPlant::HarvestPlant(index);
    Save();
}

// Returns false when no free cell is in range or the pile cannot be created, and TryHarvest then
// keeps the crop.
bool Farm::SpawnItemToGround(const std::vector<CountObject>& items) {
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    engine::Vector2Int free = OriginPos;
    // The cell is searched before anything is created, so a full surrounding leaves no object
    // behind.
    if (paths == nullptr || !paths->FindEmptyPosition(OriginPos, {1, 1}, LOOT_RANGE, free)) return false;
    MapManager* map = MapManager::Instance();
    engine::GameObject* parent = map != nullptr ? map->lootParent.Get() : nullptr;
    engine::GameObject* created = engine::Engine::Current().Instantiate(Constants::ID::LOOT_CROP, parent);
    auto* loot = created != nullptr ? created->GetComponent<Loot>() : nullptr;
    if (loot == nullptr) {
        engine::Log::Error("Farm: no crop pile template \"" + Constants::ID::LOOT_CROP + "\"");
        // A template without the Loot component would otherwise stay on the map as an object that
        // cannot be collected.
        if (created != nullptr) engine::Object::Destroy(created);
        return false;
    }
    loot->id = Constants::ID::LOOT_CROP;
    // The pile starts at the plot and is given the free cell as its target.
    created->transform().SetPosition(transform().position());
    loot->Drop(free, items);
    return true;
}

// ---- Hints ----------------------------------------------------------------------------------------

void Farm::CheckSpawnPassiveTutorial() {
    // No hint appears once it has been completed, while one is still standing, or when the plot
    // has no template for it.
    if (DataWrapperTutorialDialog::IsPassiveTutorialCompleted(PLOT_HINT_ID) ||
        hintInstance.Get() != nullptr || hintTemplate.empty())
        return;
    engine::GameObject* hint = engine::Engine::Current().Instantiate(hintTemplate, gameObject());
    if (hint == nullptr) return;
    hint->SetName("PassiveTut_" + std::to_string(PLOT_HINT_ID));
    hint->transform().localPosition = {0, 0.75f, 0};
    hint->transform().SetLocalScale(1);
    hintInstance = hint;
}

void Farm::RemovePassiveTutorial() {
    if (engine::GameObject* hint = hintInstance.Get()) engine::Object::Destroy(hint);
    // Clearing the reference lets CheckSpawnPassiveTutorial see that no hint is standing; a second
    // removal finds nothing and does no harm.
    hintInstance.Reset();
}

// ---- Pointer --------------------------------------------------------------------------------------

Farm* Farm::UnderPointer() {
    CameraController* controller = CameraController::Instance();
    engine::Camera* camera = controller != nullptr ? controller->MainCamera() : nullptr;
    if (camera == nullptr || !engine::Input::pointerPresent()) return nullptr;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    // Several colliders may lie under the pointer, and those without a plot are skipped. The
    // parents are searched too, because the collider may sit on a child of the plot's object.
    for (engine::Collider2D* shape : engine::Physics2D::OverlapPointAll(world.XY()))
        if (Farm* plot = shape->gameObject()->GetComponentInParent<Farm>()) return plot;
    return nullptr;
}

} // namespace game
