// The bomb mineral: its range, its price and its countdown.
#include "objects/minerals/MineralBomb.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/records/sheets/ResourceData.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperEnergyPack.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "objects/bombs/Blast.h"
#include "objects/harvest/HarvestPayout.h"
#include "objects/minerals/ExplodeRange.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IShortfallPaths.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/map/MapManager.h"

namespace game {

namespace {

void SetText(const engine::WeakRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.Get()) label->text = value;
}

void ShowText(const engine::WeakRef<engine::Text>& text, bool shown) {
    if (engine::Text* label = text.Get()) label->gameObject()->SetActive(shown);
}

} // namespace

void MineralBomb::Init(engine::Vector2Int cell) {
    Mineral::Init(cell);
    hasActivate = false;
    if (const GemToEnergy* row = ConfigWrapperEnergyPack::GetEnergyPackById(packId)) {
        pack = *row;
    } else if (const GemToEnergy* fallback = ConfigWrapperEnergyPack::GetEnergyPackById(FALLBACK_PACK)) {
        engine::Log::Error("bomb " + id + ": no energy pack \"" + packId + "\"; the pack " + FALLBACK_PACK +
                           " is used");
        pack = *fallback;
    } else {
        // Without either pack the bomb clears nothing and gives nothing, but still works as a bomb.
        engine::Log::Error("bomb " + id + ": neither the energy pack \"" + packId + "\" nor " +
                           FALLBACK_PACK + " exists; it blasts nothing");
        pack = GemToEnergy{packId, 0, 0, 0};
    }
    SetText(textGemOrigin, std::to_string(pack.gem));
    const ResourceData* row = Data();
    SetText(textGemReal, std::to_string(row != nullptr ? row->cost.count : 0));
    ShowText(textCountDown, false);
}

void MineralBomb::OnClick() {
    if (hasActivate || isHarvesting) return;
    PlayTapScale();
    CharacterController* workers = CharacterController::Instance();
    Character* main = workers != nullptr ? workers->GetCharacter(mainCharacter) : nullptr;
    if (main == nullptr || !main->CanMoveTo(area.AllPositionNextTo())) {
        Notify::Post(GameUtils::GetTranslateText("Can not find path yet"));
        return;
    }
    CancelMoveInProgress();
    HarvestMineralUI* bubble = harvestUI.Get();
    if (bubble != nullptr && bubble->IsShown()) {
        bubble->OnClick();
        return;
    }
    DrawMineralRange();
    const ResourceData* row = Data();
    bubble = HarvestBubble();
    if (bubble != nullptr && row != nullptr)
        bubble->Show(DataWrapperInfo::Level() >= row->unlockLevel, row->cost, row->unlockLevel);
    SelectAsLatest();
}

void MineralBomb::OnBubbleBuilt(HarvestMineralUI& bubble) {
    // Once the bomb has started, the bubble's closing leaves its blast alone.
    bubble.onDisable = [weak = engine::WeakRef<MineralBomb>(this)] {
        if (MineralBomb* live = weak.Get()) live->HideExplodeRange();
    };
}

void MineralBomb::DrawMineralRange() {
    ReleaseRange();
    engine::Log::Info("pack: " + pack.id);
    ExplodeRange taken = ExplodeRange::Select(area.position, pack.range, pack.energy, true);
    for (const auto& entry : taken.minerals)
        if (Mineral* mineral = entry.Get()) mineral->MarkAsExplode();
    mineralsToExplode = std::move(taken.minerals);
    costs_ = std::move(taken.costs);
    sumEnergy = taken.sumEnergy;
}

void MineralBomb::ReleaseRange() {
    for (const auto& entry : mineralsToExplode)
        if (Mineral* mineral = entry.Get()) mineral->OnGetOutOfExplodeRange();
    mineralsToExplode.clear();
    costs_.clear();
    sumEnergy = 0;
}

void MineralBomb::HideExplodeRange() {
    // Once started the marked minerals are the blast's: the bubble closing must not let them go.
    if (hasActivate) return;
    for (const auto& entry : mineralsToExplode)
        if (Mineral* mineral = entry.Get()) mineral->OnGetOutOfExplodeRange();
}

void MineralBomb::OnClickHarvest() {
    if (hasActivate || isHarvesting) return;
    CompleteHarvestResource(false);
}

const CountObject& MineralBomb::Price() const {
    static const CountObject none{};
    const ResourceData* row = Data();
    return row != nullptr ? row->cost : none;
}

bool MineralBomb::CanPay() const {
    return DataWrapperItem::GetItem(Price().id) >= Price().count;
}

void MineralBomb::RefusePrice() {
    Notify::Post(GameUtils::GetTranslateText("Not enough item"));
    // The gem shop is reached through the HUD's gem path.
    if (IShortfallPaths* hud = Seam<IShortfallPaths>::Instance()) hud->OnClickAddGem();
}

void MineralBomb::CompleteHarvestResource(bool /*isExplode*/) {
    if (hasActivate) return;
    if (!CanPay()) {
        RefusePrice();
        return;
    }
    // Nothing is taken or saved yet: the price is paid in the same step as the blast, so a countdown cut
    // short (the player leaves the island, the program ends) leaves the gems and the bomb as they were,
    // never a bomb paid for that did not go off.
    hasActivate = true;
    StartCoroutine(CountDownExplode());
    if (finishHarvestClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(finishHarvestClip);
    engine::WeakRef<MineralBomb> self(this);
    // Both on the next frame: the bubble closes, and the bomb starts its activation.
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (MineralBomb* bomb = self.Get())
                if (HarvestMineralUI* bubble = bomb->harvestUI.Get()) bubble->gameObject()->SetActive(false);
        },
        0);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            if (MineralBomb* bomb = self.Get())
                if (engine::Animator* clips = bomb->animator.Get()) clips->Play("Activate_" + bomb->pack.id);
        },
        0);
}

void MineralBomb::CancelCountdown() {
    // The gems were spent elsewhere during the countdown: no blast, and the bomb stands again unpaid.
    hasActivate = false;
    ShowText(textCountDown, false);
    for (const auto& entry : mineralsToExplode)
        if (Mineral* mineral = entry.Get()) mineral->SetTransparent(false);
    ReleaseRange();
    RefusePrice();
}

engine::Routine MineralBomb::CountDownExplode() {
    ShowText(textCountDown, true);
    for (const auto& entry : mineralsToExplode)
        if (Mineral* mineral = entry.Get()) mineral->SetTransparent(true);
    for (int left = COUNTDOWN_FROM; left > 0; --left) {
        SetText(textCountDown, std::to_string(left));
        co_await engine::WaitSecondsRealtime{COUNTDOWN_STEP_SECONDS};
    }
    ShowText(textCountDown, false);
    if (!CanPay()) {
        CancelCountdown();
        co_return;
    }
    if (engine::Animator* clips = animator.Get()) clips->SetTrigger("Explode");
    Explode();
    co_await engine::WaitSeconds{HIDE_AFTER_SECONDS};
    DeactivateMineral();
}

void MineralBomb::Explode() {
    Blast::Explode(mineralsToExplode, costs_, sumEnergy, pack.energy, gameObject()->transform().position());

    const engine::Vector2Int cell = area.position;
    if (MapManager* map = MapManager::Instance(); map != nullptr && map->GetMineral(cell) == this)
        map->UnsubscribeMineral(cell);
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    HarvestPayout::CountMined(id);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({id}));
    DataWrapperResource::SetResourceHarvestTimestamp(cell);

    // The price, in the row's own cost item, with the blast it buys: one step, one save.
    if (Price().count > 0) HarvestPayout::Pay({.source = id, .price = Price()});

    Blast::OpenClouds(cell, pack.range);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnActivateBomb>());
    const ResourceData* row = Data();
    FirebaseServiceController::LogBomb(pack.id, row != nullptr && row->cost.count != 0 ? "map" : "free");
    GameUtils::LogCurrencyEarn(DataWrapperItem::ENERGY, pack.id, pack.energy, "Ingame");
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace game
