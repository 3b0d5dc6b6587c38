// The decorations: restore, the charged timed reward, mirroring, and putting away into storage.
#include "objects/decorations/Decoration.h"

#include "core/audio/AudioManager.h"
#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperDecoration.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/DecorationState.h"
#include "data/records/sheets/DecorationData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Camera.h"
#include "objects/buildings/TimedCollect.h"
#include "objects/harvest/HarvestPayout.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IMoveBar.h"
#include "world/camera/CameraController.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void Send(const Message& message) {
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) bus->SendMessage(message);
}

// A null object is ignored, so callers can pass the result of a weak reference's Get() without
// testing it first.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

bool IsShown(const engine::WeakRef<engine::GameObject>& panel) {
    const engine::GameObject* object = panel.Get();
    return object != nullptr && object->activeSelf();
}
} // namespace

// ---- Records --------------------------------------------------------------------------------------

DecorationState* Decoration::state() const {
    // Before Init has run, and again after the put-away, savedCell_ names no cell of this
    // decoration. The placed_ test keeps a lookup at that cell from returning the record of
    // another one.
    return placed_ ? DataWrapperDecoration::GetDecorationStateOnMap(savedCell_) : nullptr;
}

const DecorationData* Decoration::data() const {
    return ConfigWrapperDecoration::GetDecorationData(id);
}

// With maxCharge 3 and one reward collected this gives 2; with 4 collected, as when the sheet's
// maximum has been lowered since, it gives 0 and not -1.
int Decoration::ChargesLeft() const {
    const DecorationState* saved = state();
    const DecorationData* row = data();
    if (saved == nullptr || row == nullptr) return 0;
    return std::max(row->maxCharge - saved->rewardCollected, 0);
}

// Charges are not looked at here; callers that need a collectable reward test ChargesLeft as well.
bool Decoration::HasReward() const {
    const DecorationData* row = data();
    return row != nullptr && row->reward.count > 0;
}

// The sheet gives minutes, and the product is formed in 64 bits before it is narrowed. A cooldown
// of 2 becomes 120 seconds, so a collect stamped at 1000 has 90 seconds left at 1030.
int Decoration::GetCoolDownBySecond() const {
    const DecorationState* saved = state();
    const DecorationData* row = data();
    if (saved == nullptr || row == nullptr) return 0;
    return TimedCollect::TimeLeft(saved->timeStampCollect,
                                  static_cast<int32_t>(static_cast<int64_t>(row->cooldown) * 60));
}

// ---- Restoring ------------------------------------------------------------------------------------

void Decoration::Awake() {
    MoveableObject::Awake();
    // Has to be taken before the first ApplyFlip, which overwrites area.size with the swapped
    // footprint.
    originSize = area.size;
}

// Works from originSize and the absolute scale instead of from the current values, so calling it
// twice with the same isFlip changes nothing. A 2 x 1 template becomes 1 x 2 when mirrored, and a
// scale of 0.8 becomes -0.8. A zero scale counts as 1, because its sign could not show the
// mirroring.
void Decoration::ApplyFlip() {
    area.size = isFlip ? engine::Vector2Int(originSize.y, originSize.x) : originSize;
    if (engine::GameObject* avatar = avatarHolder.Get()) {
        engine::Vector3 scale = avatar->transform().localScale;
        scale.x = (isFlip ? -1.0f : 1.0f) * std::abs(scale.x == 0 ? 1.0f : scale.x);
        avatar->transform().localScale = scale;
    }
}

void Decoration::Init(engine::Vector2Int cell) {
    // The record is keyed by its cell. Restored or newly placed, it is at `cell`; moved by the locked-zone
    // clean-up, the decoration is put at its new cell before its record follows (UpdatePosition), so the
    // record is still at the cell it was saved at.
    if (!placed_ || DataWrapperDecoration::GetDecorationStateOnMap(cell) != nullptr) savedCell_ = cell;
    // Set after savedCell_ and before state(), which returns nothing while this is false.
    placed_ = true;
    const DecorationState* saved = state();
    if (saved == nullptr) engine::Log::Error("Decoration " + id + ": no saved record at its cell");
    if (data() == nullptr) engine::Log::Error("Decoration " + id + ": no sheet row");
    // The mirroring is applied before GridObject::Init so that the base starts with the footprint
    // the decoration really covers. Without a record the decoration stands unmirrored.
    isFlip = saved != nullptr && saved->isFlip;
    ApplyFlip();
    GridObject::Init(cell);
    if (MapManager* map = MapManager::Instance()) map->SubscribeDecoration(this);
    SetShown(textName.Get() != nullptr ? textName.Get()->gameObject() : nullptr, false);
    RefreshChargeText("chargers remaining");
    SetShown(panelCountDown.Get(), false);
    SetShown(panelHarvest.Get(), false);
    SetShown(panelPutAway.Get(), false);
    // Without a charge or a reward the icon is not requested and both panels stay hidden as set
    // above. Otherwise the bubble shows at once if the cooldown has passed, and the countdown task
    // brings it up later if not.
    if (ChargesLeft() > 0 && HasReward()) {
        if (auto* sprites = ManagerContainer::FindManager<SpriteController>()) {
            engine::WeakRef<Decoration> self(this);
            sprites->GetIconSprite(
                data()->reward.id,
                [self](engine::SpritePtr sprite) {
                    // The sprite may arrive after the decoration has been destroyed, so the
                    // callback holds a weak reference and looks up both the decoration and its
                    // icon again.
                    Decoration* decoration = self.Get();
                    engine::Image* icon = decoration != nullptr ? decoration->iconReward.Get() : nullptr;
                    if (icon != nullptr && sprite) icon->sprite = std::move(sprite);
                },
                this);
        }
        if (GetCoolDownBySecond() <= 0)
            SetShown(panelHarvest.Get(), true);
        else
            StartCountDown();
    }
    DeactivateMineralsUnderNextFrame();
    // Init can run again on a decoration that is already placed; the flag keeps it from
    // subscribing a second time and tells OnDestroy whether there is a subscription to remove.
    if (!languageListening_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnChangeLanguage, this);
            languageListening_ = true;
        }
}

void Decoration::OnDestroy() {
    if (MapManager* map = MapManager::Instance()) map->UnsubscribeDecoration(this);
    if (languageListening_)
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->RemoveSubscriber(ZelMessageType::OnChangeLanguage, this);
    languageListening_ = false;
    GridObject::OnDestroy();
}

void Decoration::RefreshChargeText(const char* key) {
    if (engine::Text* charge = textCharge.Get())
        charge->text = GameUtils::GetTranslateText(key) + " : " + std::to_string(ChargesLeft());
}

void Decoration::Handle(const Message& message) {
    MoveableObject::Handle(message);
    if (message.type == ZelMessageType::OnChangeLanguage) RefreshChargeText("chargers remaining");
}

engine::Vector3 Decoration::GetRenderPosition() {
    if (engine::GameObject* avatar = avatarHolder.Get()) return avatar->transform().position();
    return transform().position();
}

// ---- Obstacles, placing, moving -------------------------------------------------------------------

void Decoration::SubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->SubscribeObstacle(GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
}

void Decoration::UnsubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->UnsubscribeObstacle(GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
}

void Decoration::CreateGridObject() {
    const engine::Vector2Int cell = area.position;
    // The mirroring chosen during placement goes into the new record here, and Init below reads it
    // back from there. The record must therefore exist before Init runs.
    if (!DataWrapperDecoration::CreateDecoration(id, cell, isFlip)) {
        // Without a record it would stand until the island is next loaded: it does not stay.
        engine::Log::Error("Decoration " + id + ": a decoration is already saved at its cell; not placed");
        engine::Object::Destroy(gameObject());
        return;
    }
    Init(cell);
    // Looked up after Init, which treats the fresh record as fully charged and may already have
    // shown the bubble or started the countdown. The branch below takes both back.
    const AchievementState* collected = DataWrapperQuest::GetAchievement(AchievementType::MiningResource, id);
    if (collected != nullptr && collected->count > 0) {
        // Collected here before: no new charges, whether the same one came back from storage or not.
        StopCoroutine(countDown_);
        SetShown(panelCountDown.Get(), false);
        SetShown(panelHarvest.Get(), false);
        // Setting the collected count to the sheet's maximum makes ChargesLeft return 0, which
        // also allows the decoration to be put away again. With a maxCharge of 3 the record then
        // reads 3 collected.
        if (DecorationState* saved = state())
            if (const DecorationData* row = data()) saved->rewardCollected = row->maxCharge;
        RefreshChargeText("chargers remaining");
    }
    if (AchievementState* placed = DataWrapperQuest::GetAchievement(AchievementType::PlaceDecor, id))
        ++placed->count;
    Send(Message::Of<ZelMessageType::OnPlaceDecoration>({id, cell}));
    Save();
}

// The record is still filed under the old cell, so savedCell_ serves as the key for the move and
// takes the new cell only afterwards. If it were changed first, the record could no longer be
// found, and state() relies on the two agreeing.
void Decoration::UpdatePosition() {
    DataWrapperDecoration::MoveDecoration(savedCell_, area.position);
    savedCell_ = area.position;
    Save();
}

void Decoration::OnStartBuilding() {
    MoveableObject::OnStartBuilding();
    transform().SetLocalScale(1);
    // The bar may keep the callback longer than the decoration lives, so it captures a weak
    // reference instead of this.
    engine::WeakRef<Decoration> self(this);
    if (IMoveBar* bar = Seam<IMoveBar>::ExistingInstance())
        bar->SubscribeFlipCallBack([self] {
            if (Decoration* decoration = self.Get()) decoration->Flip();
        });
}

void Decoration::OnStartMoving() {
    MoveableObject::OnStartMoving();
    // ChargesLeft is also 0 without a record or a sheet row, so the button shows in those cases
    // too.
    SetShown(panelPutAway.Get(), ChargesLeft() == 0);
    IMoveBar* bar = Seam<IMoveBar>::ExistingInstance();
    if (bar == nullptr) return;
    engine::WeakRef<Decoration> self(this);
    bar->SubscribeFlipCallBack([self] {
        if (Decoration* decoration = self.Get()) decoration->Flip();
    });
    // After the base's Yes, which saved the new cell.
    bar->SubscribeYesCallBack([self] {
        Decoration* decoration = self.Get();
        if (decoration == nullptr) return;
        // Flip changes only the object on the scene; the mirroring reaches the record here, once
        // the move is confirmed. A refused move goes through RestoreSavedFlip instead.
        if (DecorationState* saved = decoration->state()) saved->isFlip = decoration->isFlip;
        Save();
    });
    bar->SubscribeNoCallBack([self] {
        if (Decoration* decoration = self.Get()) decoration->RestoreSavedFlip();
    });
}

// Leaves early when the mirroring was not changed during the move, so the cells are not released
// and taken again for nothing.
void Decoration::RestoreSavedFlip() {
    const DecorationState* saved = state();
    const bool savedFlip = saved != nullptr && saved->isFlip;
    if (savedFlip == isFlip) return;
    // The base's No has put the decoration down with the mirrored footprint: its cells change with it.
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    // The change sits between releasing and taking the cells because both work from the current
    // area. If a 2 x 1 footprint became 1 x 2 before the release, the wrong cells would be freed
    // and one of the old ones would stay blocked.
    isFlip = savedFlip;
    ApplyFlip();
    SubscribeObstacle();
    SubscribeOccupiedTiles();
}

void Decoration::OnStopMoving() {
    MoveableObject::OnStopMoving();
    SetShown(panelPutAway.Get(), false);
}

// Only the scene object and the drawn move tiles change; nothing is saved. During a first
// placement CreateGridObject stores the result, during a move the Yes callback does.
void Decoration::Flip() {
    engine::Log::Info("Flip");
    isFlip = !isFlip;
    ApplyFlip();
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (grid == nullptr) return;
    const MapManager* map = MapManager::Instance();
    // The second argument is true only when there is a map and the zone at the decoration's
    // position is still locked; without a map it is false.
    grid->DrawMoveTiles(area, map != nullptr && !map->IsZoneUnlock(area.position));
}

void Decoration::OnClickPutAway() {
    // Only a decoration without charges left goes back to storage (its button shows only then).
    if (ChargesLeft() > 0) return;
    // Ends the move first, while the decoration still has its record and its cells, because the No
    // callback set in OnStartMoving compares the mirroring with the record and may swap the cells.
    if (IMoveBar* bar = Seam<IMoveBar>::ExistingInstance()) bar->No();
    if (MapManager* map = MapManager::Instance()) map->UnsubscribeDecoration(this);
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    DataWrapperDecoration::PutDecorationAway(savedCell_);
    // From here state() returns nothing, so nothing that still runs before the object is gone can
    // reach a record at the old cell.
    placed_ = false;
    Save();
    Send(Message::Of<ZelMessageType::OnDecorToStorage>({id}));
    engine::Object::Destroy(gameObject());
}

// ---- Tap and collect ------------------------------------------------------------------------------

void Decoration::ShowFor(const engine::WeakRef<engine::GameObject>& panel, float seconds) {
    SetShown(panel.Get(), true);
    // The weak reference is copied into the callback because the parameter may refer to a local
    // variable, as with the label in OnClick, which is gone when the delay ends.
    ManagerExtension::DelayInvoke(
        this, [target = panel] { SetShown(target.Get(), false); }, seconds, true);
}

// With a charge left a tap either collects or shows the remaining time, and the name is not shown.
// A decoration without a reward, or with its charges used up, shows its name instead. The
// countdown panel is opened only while hidden, so repeated taps do not queue further hides for it.
void Decoration::OnClick() {
    if (HasReward() && ChargesLeft() > 0) {
        if (GetCoolDownBySecond() <= 0) {
            OnClickHarvest();
        } else if (!IsShown(panelCountDown)) {
            ShowFor(panelCountDown, PANEL_SECONDS);
        }
        return;
    }
    engine::Text* name = textName.Get();
    if (name == nullptr) return;
    name->text = GameUtils::GetTranslateText("name_" + id);
    engine::WeakRef<engine::GameObject> label(name->gameObject());
    ShowFor(label, PANEL_SECONDS);
}

void Decoration::OnClickHarvest() {
    // A collect only with a charge left and the cooldown passed, however it was reached.
    if (!HasReward() || ChargesLeft() <= 0 || GetCoolDownBySecond() > 0) return;
    // data() needs no test here, since HasReward is true only when there is a sheet row.
    const CountObject reward = data()->reward;
    DataWrapperDecoration::HarvestDecoration(savedCell_);
    DataWrapperItem::AddItem(reward.id, reward.count, false);
    GameUtils::LogCurrencyEarn(reward.id, "decoration_" + id, reward.count, "Ingame");
    // The reward flies from the bubble's icon if there is one and otherwise from the decoration
    // itself. The world position is converted for the overlay when a camera controller exists.
    engine::Vector3 from = transform().position();
    if (const engine::Image* icon = iconReward.Get()) from = icon->transform().position();
    if (CameraController* camera = CameraController::Instance()) from = camera->WorldToOverlay(from);
    ItemProp::Spawn(reward.id, reward.count, engine::Vector2(from.x, from.y), true);
    HarvestPayout::CountMined(id);
    Send(Message::Of<ZelMessageType::OnMiningResource>({id}));
    Save();
    engine::WeakRef<engine::GameObject> bubble = panelHarvest;
    ManagerExtension::DelayInvoke(
        this, [bubble] { SetShown(bubble.Get(), false); }, HIDE_HARVEST_DELAY, true);
    if (collectClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(collectClip);
    // Comes after the collect has been passed to the record, because the task reads the cooldown
    // and the remaining charges from there.
    StartCountDown();
}

void Decoration::StartCountDown() {
    // Stopping the earlier task keeps two loops from writing the same text and panels.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDownCollectEnergy());
}

// Each pass works the time out again from the saved stamp instead of counting down by one, so a
// late or long frame does not add to the wait. If no time is left at the start, the loop is
// skipped and the end state is set at once. The bubble then returns only if a charge remains.
engine::Routine Decoration::CountDownCollectEnergy() {
    int left = GetCoolDownBySecond();
    while (left > 0) {
        // The two null arguments stand for the gem icon and the price, which a decoration does not
        // have.
        TimedCollect::Refresh(left, nullptr, nullptr, textCountDown.Get());
        left = GetCoolDownBySecond();
        co_await engine::WaitSecondsRealtime{1};
    }
    RefreshChargeText("charges remaining");
    SetShown(panelHarvest.Get(), ChargesLeft() > 0);
    SetShown(panelCountDown.Get(), false);
}

} // namespace game
