// The placed bomb: its preview while dragged, its payment and its explosion.
#include "objects/bombs/Bomb.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/bombs/Blast.h"
#include "objects/minerals/ExplodeRange.h"
#include "objects/minerals/Mineral.h"
#include "platform/FirebaseServiceController.h"
#include "world/grid/GridBuildSystem.h"

namespace game {

namespace {

void SaveState() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

// The value is written only when the label is shown; hiding leaves the old text in place.
void ShowCountDown(const engine::WeakRef<engine::Text>& text, bool shown, const std::string& value = {}) {
    engine::Text* label = text.Get();
    if (label == nullptr) return;
    label->gameObject()->SetActive(shown);
    if (shown) label->text = value;
}

} // namespace

void Bomb::Awake() {
    MoveableObject::Awake();
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) {
        previewGrid_ = grid;
        // The callback holds a weak reference, so a redraw by the grid after the bomb is gone does
        // nothing.
        engine::WeakRef<Bomb> self(this);
        previewToken_ = grid->onDrawMoveTiles.Subscribe(
            [self](bool hasRedTile) {
                if (Bomb* bomb = self.Get()) bomb->DrawExplodeRange(hasRedTile);
            },
            Lifetime());
    }
    ShowCountDown(textCountDown, false);
}

void Bomb::OnDestroy() {
    // The token belongs to the grid it came from, hence the remembered grid rather than the
    // current instance.
    if (GridBuildSystem* grid = previewGrid_.Get()) grid->onDrawMoveTiles.Unsubscribe(previewToken_);
    UndrawExplodeRange();
    MoveableObject::OnDestroy();
}

void Bomb::OnActivate() {
    // A bomb follows no other object's move: it does not listen for the moving state.
    isExploding_ = false;
}

// Fills `pack` once per id, and must run before its price, range or energy is read. The fallback
// row carries the id too, so a missing pack is not looked up and logged again at each redraw. An
// empty id is looked up every time.
void Bomb::LoadPack() {
    if (pack.id == id && !id.empty()) return;
    if (const GemToEnergy* row = ConfigWrapperEnergyPack::GetEnergyPackById(id)) {
        pack = *row;
    } else {
        engine::Log::Error("bomb " + id + ": no energy pack of that id; it blasts nothing and costs nothing");
        pack = GemToEnergy{id, 0, 0, 0};
    }
}

void Bomb::DrawExplodeRange(bool /*hasRedTile*/) {
    if (isExploding_) return;
    LoadPack();
    // The old marks must go before the new ones are set: a mineral in both selections would
    // otherwise lose its fresh mark.
    UndrawExplodeRange();
    ExplodeRange taken = ExplodeRange::Select(area.position, pack.range, pack.energy, false);
    for (const auto& entry : taken.minerals)
        if (Mineral* mineral = entry.Get()) mineral->MarkAsExplode();
    // The three results are kept together because the blast needs each mineral's cost and their
    // total to work out the refund.
    mineralsToExplode = std::move(taken.minerals);
    costs_ = std::move(taken.costs);
    sumEnergy = taken.sumEnergy;
}

// Only the look is reset; the list stays filled until the next preview replaces it or the blast
// clears it. Minerals that no longer exist are skipped.
void Bomb::UndrawExplodeRange() {
    for (const auto& entry : mineralsToExplode)
        if (Mineral* mineral = entry.Get()) mineral->OnGetOutOfExplodeRange();
}

void Bomb::OnMouseDown() {
    if (canMove) MoveableObject::OnMouseDown();
}

// Clearing `canMove` after the base class has finished the move makes OnMouseDown ignore later
// presses.
void Bomb::OnStopMoving() {
    MoveableObject::OnStopMoving();
    canMove = false;
}

// Lifts the bomb above the map by both sorting order and local depth. Going back sets both to 0,
// not to the values they had before.
void Bomb::SetOverlay(bool isOverlay) {
    engine::GameObject* holder = avatarHolder.Get();
    if (holder == nullptr) return;
    for (engine::SpriteRenderer* renderer : holder->GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderer->sortingOrder = isOverlay ? OVERLAY_SORTING_ORDER : 0;
    engine::Vector3 local = holder->transform().localPosition;
    local.z = isOverlay ? OVERLAY_DEPTH : 0.0f;
    holder->transform().localPosition = local;
}

void Bomb::Init(engine::Vector2Int cell) {
    // A second call during the countdown stops here, so the bomb is neither paid for twice nor
    // exploded twice.
    if (isExploding_) return;
    LoadPack();
    GridObject::Init(cell);
    canMove = false;
    ShowCountDown(textCountDown, true, std::to_string(COUNTDOWN_FROM));

    std::string source;
    // `isBought` must be set through SetSource before placement, since it decides whether gems or
    // one bomb item are taken.
    if (isBought) {
        DataWrapperItem::RemoveItem(DataWrapperItem::GEM, pack.gem);
        GameUtils::LogCurrencySpend(DataWrapperItem::GEM, id, pack.gem);
        source = "shop";
    } else {
        DataWrapperItem::RemoveItem(id, 1);
        source = "free";
    }
    FirebaseServiceController::LogBomb(pack.id, source);
    SaveState();

    // Set before the countdown starts, so that no grid redraw can replace the selected minerals
    // from here on.
    isExploding_ = true;
    StartCoroutine(CountDownExplode());
    if (AnimatorSkeletonController* look = avatar.Get()) look->PlayDuplicatableAnimation("Activate_" + id);
    if (explodeClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(explodeClip);
}

// Shows 3, 2 and 1 for one second each, then hides the label and blasts, about three seconds after
// placement. The steps run in real time, while the last wait runs in game time.
engine::Routine Bomb::CountDownExplode() {
    for (int left = COUNTDOWN_FROM; left > 0; --left) {
        ShowCountDown(textCountDown, true, std::to_string(left));
        co_await engine::WaitSecondsRealtime{COUNTDOWN_STEP_SECONDS};
    }
    ShowCountDown(textCountDown, false);
    if (AnimatorSkeletonController* look = avatar.Get())
        if (engine::Animator* machine = look->animator.Get()) machine->SetTrigger("Explode");
    Explode();
    // The blast has already taken effect; the object stays half a second more so that the
    // triggered animation can be seen.
    co_await engine::WaitSeconds{DESTROY_AFTER_SECONDS};
    engine::Object::Destroy(gameObject());
}

// Settles the blast in one go, without waiting. Blast::Explode empties the mineral list, so the
// undraw in OnDestroy then finds nothing to reset.
void Bomb::Explode() {
    Blast::Explode(mineralsToExplode, costs_, sumEnergy, pack.energy, gameObject()->transform().position());
    UnsubscribeOccupiedTiles();
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, pack.id, pack.energy, "Ingame");
    Blast::OpenClouds(area.position, pack.range);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnActivateBomb>());
    // Saved last, so that the harvest and the returned energy are part of the saved state.
    SaveState();
}

} // namespace game
