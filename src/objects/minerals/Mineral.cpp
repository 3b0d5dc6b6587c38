// A mineral standing on its cell: restore, tap, the queued harvest and its completion.
#include "objects/minerals/Mineral.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/ids/Constants.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperResource.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/ResourceState.h"
#include "data/records/sheets/ResourceData.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperResource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "engine/world2d/TileLayer.h"
#include "liveops/ads/AdsController.h"
#include "objects/buildings/BuildingObject.h"
#include "objects/harvest/HarvestPayout.h"
#include "objects/harvest/HarvestShortfall.h"
#include "objects/loot/Loot.h"
#include "objects/minerals/MineralAds.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IMoveBar.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/clouds/CloudManager.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/harvest/ArrowFind.h"
#include "world/harvest/HarvestMineralUI.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"
#include "world/touch/TouchGridController.h"

#include <algorithm>
#include <ctime>

namespace game {

namespace {

// Runs a mineral from its restored state to its harvest and what follows. Restoring compares the
// saved state of the cell with this object's id and harvest stamp to decide whether it stands,
// respawns, hides or gives way to a later stage. A tap picks a worker and opens the bubble; the
// confirmed harvest is queued with that worker, who walks over, works and triggers completion,
// with a rewarded video before the work for ad minerals. Completion pays once, then either creates
// the next stage or stamps the cell as harvested. The flags isHarvesting, completed_ and
// releasedGrid_ carry the state between these callbacks.
MessageManager* Bus() {
    return ManagerContainer::FindManager<MessageManager>();
}

void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void PlaySound(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}

// Days since the epoch of a UTC stamp: two stamps on the same calendar day share it.
int64_t UtcDay(int64_t stamp) {
    // Division truncates toward zero, so negative stamps are shifted first to round down: 86399
    // gives day 0, 86400 day 1 and -1 day -1. Without the shift, -1 would share day 0.
    return stamp >= 0 ? stamp / 86400 : (stamp - 86399) / 86400;
}

// Both times are in seconds and count from the moment the worker starts, so the sound can fall on
// the stroke of the animation instead of its first frame.
struct Timing {
    float work;
    float sound;
};

// How long each work animation runs and when its start sound plays.
Timing WorkTiming(PlayerAnimation animation) {
    switch (animation) {
    case PlayerAnimation::Chop:
        return {1.4f, 0.8f};
    case PlayerAnimation::Farm:
        return {1.23f, 0.3f};
    case PlayerAnimation::Idle:
        return {0.1f, 0.1f};
    case PlayerAnimation::Dig:
        return {2.23f, 0.5f};
    default:
        return {0.0f, 0.5f};
    }
}

} // namespace

// Looked up by the current id on each call, and null when the sheet has no such row, which callers
// have to check.
const ResourceData* Mineral::Data() const {
    return ConfigWrapperResource::GetResourceData(id);
}

// The saved state belongs to the cell and not to the id, so area.position must be right before
// this is called.
ResourceState* Mineral::State() const {
    return DataWrapperResource::GetResourceState(area.position);
}

void Mineral::Init(engine::Vector2Int cell) {
    GridObject::Init(cell);
    isHarvesting = false;
    completed_ = false;
    releasedGrid_ = false;
    // The position may still settle (a tween, a creation at a position): take the cell again later.
    engine::WeakRef<Mineral> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self] {
            // A mineral that was destroyed or hidden within that second keeps the cell it had.
            Mineral* mineral = self.Get();
            if (mineral == nullptr || !mineral->gameObject()->activeInHierarchy()) return;
            mineral->area.position = mineral->Cell();
        },
        1.0f);
}

void Mineral::OnDisable() {
    // A disabled mineral must not stay subscribed through a blocker hint it showed earlier.
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnClickMineral, this);
}

// ---- Restore --------------------------------------------------------------------------------------

void Mineral::Restore() {
    // The player preference serves as the fallback; the id of the current map record replaces it
    // when there is one.
    mapId = PlayerPrefController::CurrentMap();
    if (const MapState* map = DataWrapperInfo::CurrentMap()) mapId = map->id;
    // Taken from the transform before the state is read, because State looks up by this position.
    area.position = Cell();
    const engine::Vector2Int cell = area.position;
    ResourceState* state = State();
    if (state == nullptr) return;
    // A state that names no mineral yet is claimed by the one standing on its cell.
    if (state->id.empty()) state->id = id;

    const bool dailyKind = dynamic_cast<MineralAds*>(this) != nullptr;
    // An unharvested ad mineral goes through Respawn instead of a plain Init, so it also gets the
    // check for roads and buildings on its cells.
    if (state->timeStampHarvest == 0 && dailyKind) {
        Respawn();
    } else if (state->id != id && IsLowerResourceOfThis(id, state->id)) {
        // The saved id is a later stage of this mineral's chain. If that stage was harvested, the
        // whole chain is spent, and this first object either starts it again or stays hidden.
        if (state->timeStampHarvest != 0) {
            if (ShouldRespawn(*state))
                Respawn();
            else
                gameObject()->SetActive(false);
        } else {
            // A later stage stands here: it takes this stage's place.
            const std::string successor = state->id;
            gameObject()->SetActive(false);
            if (engine::GameObject* created =
                    CreateStageAt(successor, gameObject()->parent(), gameObject()->transform().position()))
                if (auto* stage = created->GetComponent<Mineral>()) stage->ApplySpriteTheme();
        }
    } else if (state->id != id) {
        // A changed design sheet: the saved id names no stage of this mineral.
        state->id = id;
    } else if (state->timeStampHarvest == 0) {
        // The saved id matches and no harvest is stamped, so the mineral simply stands and
        // registers itself under its cell.
        Init(cell);
        if (MapManager* map = MapManager::Instance()) map->SubscribeMineral(cell, this);
    } else if (ShouldRespawn(*state)) {
        Respawn();
    } else {
        gameObject()->SetActive(false);
    }

    // ShowBlockerHint recognises resources by a name starting with 'r', so the object has to carry
    // its id as its name.
    gameObject()->SetName(id);
    SetOutline(false);
    engine::WeakRef<Mineral> self(this);
    ManagerExtension::DelayInvoke(
        this,
        [self, cell] {
            Mineral* mineral = self.Get();
            const MapManager* map = MapManager::Instance();
            // A cell in zone -1 is the case handled here: its saved state is blanked and the
            // mineral taken off the map. Minerals in any other zone are left as restored.
            if (mineral == nullptr || map == nullptr || map->GetZone(cell) != -1) return;
            if (ResourceState* outside = DataWrapperResource::GetResourceState(cell)) {
                outside->id.clear();
                outside->timeStampHarvest = 0;
            }
            mineral->DeactivateMineral();
        },
        0);
    Save();
}

// Follows the spawn links from ownId. If A spawns B and B spawns C, then A with saved C is true,
// while C with saved A is false because the chain ends at C.
bool Mineral::IsLowerResourceOfThis(const std::string& ownId, const std::string& savedId) {
    const ResourceData* row = ConfigWrapperResource::GetResourceData(ownId);
    // Bounded by the sheet's size, so that a cycle in a broken sheet ends.
    for (std::size_t steps = ConfigWrapperResource::GetAllResources().size() + 1; row != nullptr && steps > 0;
         --steps) {
        if (row->spawn.empty()) return false;
        if (row->spawn == savedId) return true;
        row = ConfigWrapperResource::GetResourceData(row->spawn);
    }
    return false;
}

// Gives a harvested mineral one chance per UTC day to come back. The method also writes to the
// state, so calling it is not a mere question: a failed draw uses up the day.
bool Mineral::ShouldRespawn(ResourceState& state) const {
    const int32_t now = TimeManager::UnixTimeNow();
    if (UtcDay(now) == UtcDay(state.timeStampHarvest)) return false;
    // Until the map is completed no draw is made and the stamp stays as it was, so the waiting
    // draw is not lost.
    if (!MapManager::HasMapCompleted(mapId)) return false;
    const ResourceData* row = Data();
    const float draw = engine::Random::Instance().Range(0.0f, 100.0f);
    // With a respawnRate of 30, a draw of 29.9 brings the mineral back and 30 does not. The last
    // condition rejects a draw of exactly 100 whatever the rate, and a missing row never respawns.
    if (row != nullptr && draw < static_cast<float>(row->respawnRate) && draw < 100.0f) return true;
    // Moving the stamp to now makes the same-day test above refuse further draws until the next
    // UTC day.
    state.timeStampHarvest = now;
    return false;
}

void Mineral::Respawn() {
    const MapManager* map = MapManager::Instance();
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    const engine::TileLayer* roads = grid != nullptr ? grid->roadTileMap.Get() : nullptr;
    // One road tile or building on any of its cells is enough to keep the whole mineral away.
    for (const engine::Vector2Int cell : area.AllPositionsWithin()) {
        bool blocked = roads != nullptr && roads->HasTile(cell);
        if (map != nullptr)
            for (const BuildingObject* building : map->GetAllBuildingOnMap())
                if (building->area.Contains(cell)) blocked = true;
        if (blocked) {
            // The saved state is left untouched, so a later restore can try again once the cells
            // are free.
            DeactivateMineral();
            return;
        }
    }
    if (ResourceState* state = State()) {
        // The id is written along with the stamp because the state may still name the last stage
        // of the chain; the mineral starts again from this stage.
        state->id = id;
        state->timeStampHarvest = 0;
    }
    Init(area.position);
    if (MapManager* registry = MapManager::Instance()) registry->SubscribeMineral(area.position, this);
}

// Returns null when the template cannot be instantiated. The new stage finds its saved state
// through its position, so the caller should have updated that state before calling.
engine::GameObject* Mineral::CreateStageAt(const std::string& templateId, engine::GameObject* parent,
                                           engine::Vector3 position) {
    // Created under a resting holder, so that the stage restores at its own position and not at the
    // template's.
    engine::GameObject* holder = engine::GameObject::Create("Spawning", parent);
    holder->SetActive(false);
    engine::GameObject* created = engine::Engine::Current().Instantiate(templateId, holder);
    if (created != nullptr) {
        // The position is set while the inactive holder is still the parent; the move to the real
        // parent is what lets the stage become active.
        created->transform().SetPosition(position);
        created->SetParent(parent, true);
    }
    // The holder is removed whether or not a stage was created.
    engine::Object::Destroy(holder);
    return created;
}

void Mineral::ApplySpriteTheme() {
    // Islands 1 and 2 keep the catalogue's pictures; the themed sheets of later islands come with their art.
    if (mapId <= 2 || avatar.Get() == nullptr) return;
    const MapManager* map = MapManager::Instance();
    engine::SpriteRenderer* renderer = avatar.Get();
    if (map == nullptr || map->mineralMetaTexture.empty() || !renderer->sprite) return;
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    const engine::TileLayer* secondary = grid != nullptr ? grid->secondaryMineralTileMap.Get() : nullptr;
    // For texture T and sprite S the candidates are T.png[S] and the variant T.png[S__]. The
    // closing bracket is added below, once it is known which one to load.
    const std::string base = map->mineralMetaTexture + ".png[" + renderer->sprite->name;
    engine::SpriteLibrary& sprites = engine::SpriteLibrary::Current();
    // A secondary layer without a tile on this cell means the plain picture. With a tile, or
    // without such a layer, the variant is tried first and the plain one is the fallback. If
    // nothing loads, the current sprite stays.
    if (secondary != nullptr && !secondary->HasTile(area.position)) {
        if (auto sprite = sprites.Load(base + "]")) renderer->sprite = sprite;
        return;
    }
    if (auto variant = sprites.Load(base + "__]"))
        renderer->sprite = variant;
    else if (auto plain = sprites.Load(base + "]"))
        renderer->sprite = plain;
}

// ---- Display --------------------------------------------------------------------------------------

void Mineral::SetTransparent(bool isActive) {
    if (engine::SpriteRenderer* renderer = avatar.Get())
        renderer->color = engine::Color(1, 1, 1, isActive ? SEE_THROUGH_ALPHA : 1.0f);
}

void Mineral::MarkAsExplode() {
    if (engine::SpriteRenderer* renderer = avatar.Get()) renderer->color = engine::Color(GREY, GREY, GREY, 1);
}

// Undoes the grey. A mineral queued for harvest goes back to its see-through look and not to full
// opacity, which would hide that it is queued.
void Mineral::OnGetOutOfExplodeRange() {
    if (engine::SpriteRenderer* renderer = avatar.Get())
        renderer->color = engine::Color(1, 1, 1, isHarvesting ? SEE_THROUGH_ALPHA : 1.0f);
}

// ---- Tap ------------------------------------------------------------------------------------------

void Mineral::PlayTapScale() {
    if (engine::SpriteRenderer* renderer = avatar.Get()) {
        engine::Transform& t = renderer->transform();
        // The resting scale is read once, before the first pulse. Read on each tap, it could be
        // caught in the middle of a tween, and the mineral would grow a little with every quick
        // tap.
        if (!scaleKnown_) {
            avatarScale_ = t.localScale;
            scaleKnown_ = true;
        }
        engine::Tweens::Kill(t);
        t.localScale = avatarScale_;
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::Scale(t, avatarScale_ * TAP_SCALE, TAP_SECONDS))
            .Append(engine::Tweens::Scale(t, avatarScale_, TAP_SECONDS));
    }
}

void Mineral::CancelMoveInProgress() {
    BuildingManager* building = BuildingManager::Instance();
    if (building == nullptr || !building->IsMovingState()) return;
    // The bar is asked first to answer no, as the player would; the check below then covers the
    // case where that did not end the moving state.
    if (IMoveBar* bar = Seam<IMoveBar>::Instance()) bar->No();
    // Without the bar on screen (a scene without it) the moving state still ends.
    if (building->IsMovingState()) building->StopMoving();
}

void Mineral::SelectAsLatest() {
    // Clearing the outline of the previous selection keeps a single object outlined, also when
    // that object is not a mineral.
    if (IOutlineGridObject* before = TouchGridController::LatestClickedObject();
        before != nullptr && before != this)
        before->SetOutline(false);
    TouchGridController::SetLatestClickedObject(this);
    SetOutline(true);
}

void Mineral::OnClick() {
    if (isHarvesting) return;
    if (ArrowFind* arrow = ArrowFind::Instance()) arrow->Hide();
    PlayTapScale();
    // Sent before this tap can show a blocker hint of its own. The message makes the previous hint
    // clear itself, and sent later it would wipe the new one at once.
    if (MessageManager* bus = Bus()) bus->SendMessage(Message::Of<ZelMessageType::OnClickMineral>());

    const ResourceData* row = Data();
    if (row == nullptr) {
        engine::Log::Error("mineral " + id + ": no design row");
        return;
    }
    if (auto* ads = dynamic_cast<MineralAds*>(this)) {
        AdsController* controller = AdsController::Instance();
        // An ad mineral needs both its own cooldown to be over and a video ready to play; each
        // refusal has its own notice.
        if (controller == nullptr || !controller->CanShowAds(ads->adsName)) {
            Notify::Post(GameUtils::GetTranslateText("ad_cooldown"));
            return;
        }
        if (!controller->IsRewardVideoAdsReady()) {
            Notify::Post(GameUtils::GetTranslateText("ad_not_downloaded"));
            return;
        }
    }
    if (!row->unlockQuest.empty() && !DataWrapperQuest::IsQuestCompleted(row->unlockQuest)) {
        Notify::Post(GameUtils::GetTranslateText("Not unlocked"));
        return;
    }
    // Placed after the refusals above, so that a tap on a mineral which cannot be harvested does
    // not cancel a building move.
    CancelMoveInProgress();

    HarvestMineralUI* bubble = harvestUI.Get();
    // The first tap opens the bubble and a second one is handed to it, without choosing the worker
    // again.
    if (bubble != nullptr && bubble->IsShown()) {
        if (row->cost.id == "ss_002")
            if (auto* ads = dynamic_cast<MineralAds*>(this))
                FirebaseServiceController::LogAdsClick(ads->adsName);
        bubble->OnClick();
        return;
    }

    SelectAsLatest();

    CharacterController* workers = CharacterController::Instance();
    if (workers == nullptr) return;
    Character* main = workers->GetCharacter(mainCharacter);
    Character* karl = workers->GetCharacter(CharacterName::Karl);
    Character* chosen = main;
    // Karl takes over when the main character is absent or has the longer queue. With queues of 2
    // and 1 the work goes to Karl; with 1 and 1 it stays with the main character.
    if (chosen == nullptr || (karl != nullptr && chosen->HarvestQueueCount() > karl->HarvestQueueCount()))
        chosen = karl;
    // Remembered for OnClickHarvest, which runs later, when the bubble is confirmed.
    harvestor = chosen;
    if (chosen == nullptr) return;

    const std::vector<engine::Vector2Int> ring = area.AllPositionNextTo();
    if (chosen->CanMoveTo(ring)) {
        ShowBubble();
        return;
    }
    if (mainCharacter != CharacterName::Karl && karl != nullptr && chosen != karl) {
        std::vector<engine::Vector2Int> path;
        for (const engine::Vector2Int cell : ring) {
            if (!karl->CanMoveTo(cell, path)) continue;
            // The main character is brought to where Karl's route would end.
            if (MapManager* map = MapManager::Instance())
                chosen->transform().SetPosition(Character::CellWorld(map->GetNearestAnchorPos(path.back())));
            ShowBubble();
            return;
        }
    }
    Notify::Post(GameUtils::GetTranslateText("Can not find path yet"));
    ShowBlockerHint(main != nullptr ? main : chosen);
}

// A level that is too low does not stop the bubble: it opens with the flag false and the required
// level, so the player can see what is missing.
void Mineral::ShowBubble() {
    const ResourceData* row = Data();
    if (HarvestMineralUI* bubble = HarvestBubble(); bubble != nullptr && row != nullptr)
        bubble->Show(DataWrapperInfo::Level() >= row->unlockLevel, row->cost, row->unlockLevel);
    if (MessageManager* bus = Bus()) bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    if (row != nullptr && row->cost.id == "ss_002")
        if (auto* ads = dynamic_cast<MineralAds*>(this)) FirebaseServiceController::LogAdsShow(ads->adsName);
}

void Mineral::ShowBlockerHint(Character* main) {
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    if (main == nullptr || paths == nullptr) return;
    const engine::Vector2Int from = area.position;
    const engine::Vector2Int to = main->CellPos();
    if (IsometricPathFinding::GetDistance(from, to) > BLOCKER_HINT_RANGE) return;
    // The route ignores obstacles on purpose: the minerals lying on it are the ones that stand
    // between the worker and this mineral.
    const std::vector<engine::Vector2Int> path = paths->FindIsometricPathThroughObstacle(from, to);
    highLightMinerals.clear();
    bool arrowShown = false;
    for (const engine::Vector2Int cell : path) {
        const SceneObjectSet* objects = nullptr;
        // Cells on which nothing is registered block nothing and are passed over.
        if (!paths->TryGetObjectsAtTile(cell, objects) || objects == nullptr) continue;
        for (engine::GameObject* object : objects->Objects()) {
            if (object->name().empty() || object->name()[0] != 'r') continue;
            // Only minerals can be greyed: other objects named like resources are passed over.
            auto* blocker = object->GetComponent<Mineral>();
            if (blocker == nullptr) continue;
            // The arrow points at the first blocker found along the path, while all blockers on it
            // are greyed.
            if (!arrowShown) {
                if (ArrowFind* arrow = ArrowFind::Instance()) arrow->Show(object, 1.0f);
                arrowShown = true;
            }
            blocker->MarkAsExplode();
            highLightMinerals.emplace_back(blocker);
            if (MessageManager* bus = Bus()) {
                // Removing before adding keeps a single subscription, however many blockers the
                // loop finds.
                bus->RemoveSubscriber(ZelMessageType::OnClickMineral, this);
                bus->AddSubscriber(ZelMessageType::OnClickMineral, this);
            }
        }
    }
}

// Ends the hint at the next tap on a mineral: the greyed blockers get their colours back, and the
// subscription is dropped because it serves one hint.
void Mineral::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnClickMineral) return;
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->ClearArea();
    for (const auto& entry : highLightMinerals)
        if (Mineral* blocker = entry.Get()) blocker->OnGetOutOfExplodeRange();
    if (MessageManager* bus = Bus()) bus->RemoveSubscriber(ZelMessageType::OnClickMineral, this);
}

// ---- The harvest command --------------------------------------------------------------------------

void Mineral::OnClickHarvest() {
    if (isHarvesting) return;
    Character* chosen = harvestor.Get();
    // The worker chosen at the tap may have lost its route since then, so Karl is tried next,
    // unless he was that worker.
    if (chosen != nullptr && QueueHarvest(chosen)) return;
    CharacterController* workers = CharacterController::Instance();
    Character* karl = workers != nullptr ? workers->GetCharacter(CharacterName::Karl) : nullptr;
    if (karl == nullptr || karl == chosen) return;
    harvestor = karl;
    QueueHarvest(karl);
}

// Returns false, with nothing changed, when the worker has no route or the design row is missing;
// this is what allows the caller to try another worker. The price is passed along for the check
// and is taken at completion.
bool Mineral::QueueHarvest(Character* character) {
    if (!character->CanMoveTo(area.AllPositionNextTo())) return false;
    const ResourceData* row = Data();
    if (row == nullptr) return false;
    SetTransparent(true);
    isHarvesting = true;
    completed_ = false;
    SetOutline(false);
    if (row->spawn.empty()) {
        // The successor takes the same cells, so only a last stage frees them now.
        UnsubscribeObstacle();
        UnsubscribeOccupiedTiles();
        // Records that the cells were given up, so that ReturnToStanding puts back exactly what
        // was released here.
        releasedGrid_ = true;
    }
    // An advert is no item the player holds: the video pays for the work when it plays.
    CountObject cost = row->cost;
    if (cost.id == Constants::ID::AD_ID) cost.count = 0;
    engine::WeakRef<Mineral> self(this);
    // The three callbacks are the done test, the start and the refusal. A mineral that no longer
    // exists counts as done, so the worker's queue does not wait for it.
    character->SubscribeHarvestCommand(
        cost,
        [self] {
            const Mineral* mineral = self.Get();
            return mineral == nullptr || mineral->IsMineralHarvestCompleted();
        },
        [self] {
            if (Mineral* mineral = self.Get()) mineral->OnActivateHarvestCommand();
        },
        [self] {
            if (Mineral* mineral = self.Get()) mineral->OnFailValidateHarvestCommand();
        });
    return true;
}

// The common way back from a harvest that did not happen. Besides the look and the flag it takes
// the cells again if QueueHarvest released them; a hidden mineral must not do so, or it would
// block cells where nothing stands.
void Mineral::ReturnToStanding() {
    isHarvesting = false;
    SetTransparent(false);
    if (releasedGrid_ && gameObject()->activeInHierarchy()) {
        SubscribeObstacle();
        SubscribeOccupiedTiles();
    }
    releasedGrid_ = false;
}

void Mineral::OnActivateHarvestCommand() {
    // A blast may have taken the mineral while the command waited, so there is nothing left to
    // walk to and no cell to take back.
    if (!gameObject()->activeInHierarchy()) {
        isHarvesting = false;
        SetTransparent(false);
        return;
    }
    Character* character = harvestor.Get();
    std::vector<engine::Vector2Int> path;
    bool found = false;
    // Routes are computed anew because the map may have changed since queueing; the first
    // reachable neighbour is used.
    if (character != nullptr)
        for (const engine::Vector2Int cell : area.AllPositionNextTo())
            if ((found = character->CanMoveTo(cell, path))) break;
    // Giving up here clears isHarvesting, which makes the mineral available for another tap.
    if (!found) {
        ReturnToStanding();
        FirebaseServiceController::LogRandom("mineral_harvest_" + id, "no path to the mineral");
        return;
    }
    engine::WeakRef<Mineral> self(this);
    character->Move(
        path,
        [self] {
            if (Mineral* mineral = self.Get()) mineral->StartHarvestResource();
        },
        true, false, harvestAnimation, gameObject()->transform().position().x);
}

void Mineral::StartHarvestResource() {
    // The mineral may have been completed or hidden during the walk.
    if (!gameObject()->activeInHierarchy() || completed_) return;
    Character* character = harvestor.Get();
    if (character == nullptr) {
        ReturnToStanding();
        return;
    }
    character->ChangePose(gameObject()->transform().position() - character->transform().position());
    const Timing timing = WorkTiming(harvestAnimation);
    if (startHarvestClip) {
        engine::AudioClipPtr clip = startHarvestClip;
        ManagerExtension::DelayInvoke(
            this, [clip] { PlaySound(clip); }, timing.sound);
    }
    // For an ad mineral the work waits for the video; other minerals start working at once.
    if (dynamic_cast<MineralAds*>(this) != nullptr) {
        StartAdPaidWork(timing.work);
        return;
    }
    PlayWork(timing.work);
}

void Mineral::PlayWork(float workSeconds) {
    Character* character = harvestor.Get();
    if (character == nullptr) {
        ReturnToStanding();
        return;
    }
    engine::WeakRef<Mineral> self(this);
    // This is the normal end of a harvest, so completion is told that no explosion caused it and
    // the price is due.
    character->PlayAnimation(harvestAnimation, workSeconds, [self] {
        if (Mineral* mineral = self.Get()) mineral->CompleteHarvestResource(false);
    });
}

void Mineral::StartAdPaidWork(float workSeconds) {
    auto* ads = dynamic_cast<MineralAds*>(this);
    AdsController* controller = AdsController::Instance();
    const std::string adsName = ads != nullptr ? ads->adsName : std::string();
    // Shared by the check up front and by a video that fails to start, so both leave the mineral
    // standing and its bubble closed.
    auto cannotShow = [this] {
        ReturnToStanding();
        if (HarvestMineralUI* bubble = harvestUI.Get()) bubble->gameObject()->SetActive(false);
    };
    // Asked again although the tap already checked, since the cooldown or the loaded video may
    // have changed while the worker was queued and walking.
    if (controller == nullptr || !controller->CanShowAds(adsName) || !controller->IsRewardVideoAdsReady()) {
        cannotShow();
        return;
    }
    // A watchdog left from an earlier attempt would otherwise clear the flags in the middle of
    // this one.
    StopCoroutine(handleAdsNotShow);
    handleAdsNotShow = StartCoroutine(AdsNotShowWatchdog());
    // Reset before the video starts, because the close callback reads it to tell a finished video
    // from an abandoned one.
    adRewardEarned_ = false;
    engine::WeakRef<Mineral> self(this);
    const bool shown = controller->ShowVideoReward(
        [self, adsName, workSeconds] {
            Mineral* mineral = self.Get();
            if (mineral == nullptr) return;
            // Stopped first, so that the watchdog cannot mark the mineral as idle while the paid
            // work is running.
            mineral->StopCoroutine(mineral->handleAdsNotShow);
            mineral->adRewardEarned_ = true;
            FirebaseServiceController::LogAdsView(adsName);
            if (VornController* vorn = VornController::Instance()) vorn->LogAdViewed(adsName);
            if (AdsController* counters = AdsController::Instance()) counters->OnWatchAdsCompleted(adsName);
            // The watchdog may have given up on a slow video: the earned reward still pays for the work.
            if (!mineral->isHarvesting) {
                mineral->isHarvesting = true;
                mineral->SetTransparent(true);
            }
            mineral->PlayWork(workSeconds);
        },
        [self] {
            Mineral* mineral = self.Get();
            if (mineral == nullptr) return;
            mineral->StopCoroutine(mineral->handleAdsNotShow);
            // Closed after the reward was earned, the work it paid for goes on.
            if (!mineral->adRewardEarned_) mineral->ReturnToStanding();
        },
        Lifetime());
    // The video did not start, so the watchdog has nothing left to guard.
    if (!shown) {
        StopCoroutine(handleAdsNotShow);
        cannotShow();
    }
}

// Frees a mineral whose video neither paid nor closed in time. It leaves releasedGrid_ alone, so a
// late close callback can still put the cells back through ReturnToStanding.
engine::Routine Mineral::AdsNotShowWatchdog() {
    co_await engine::WaitSeconds{ADS_NOT_SHOWN_SECONDS};
    isHarvesting = false;
    SetTransparent(false);
}

void Mineral::OnFailValidateHarvestCommand() {
    const ResourceData* row = Data();
    engine::WeakRef<Mineral> self(this);
    // The retry is a fresh OnClickHarvest, which needs isHarvesting to be false. HarvestShortfall
    // runs it a frame after the purchase, when ReturnToStanding below has already cleared the
    // flag.
    HarvestShortfall::Follow(row != nullptr ? row->cost : CountObject{}, *this, [self] {
        if (Mineral* again = self.Get()) again->OnClickHarvest();
    });
    ReturnToStanding();
}

// ---- Completion -----------------------------------------------------------------------------------

const std::vector<CountObject>& Mineral::ChooseRewards(const ResourceData& row, int draw) {
    // Without random lists the row's fixed rewards apply and the draw is ignored.
    if (row.randomRewards.empty()) return row.rewards;
    // Starting past the last rate means that a draw above all rates selects the list after them,
    // if there is one.
    std::size_t k = row.randomRates.size();
    for (std::size_t i = 0; i < row.randomRates.size(); ++i) {
        // The rates act as rising upper bounds and not as separate shares. With rates 50, 80, 100,
        // a draw of 49 selects list 0, 50 selects list 1 and 80 selects list 2.
        if (draw < row.randomRates[i]) {
            k = i;
            break;
        }
    }
    // With rates 50 and 80, a draw of 90 gives index 2: valid when there are three lists, reported
    // and lowered to 1 when there are two.
    if (k >= row.randomRewards.size()) {
        engine::Log::Error("resource " + row.id + ": draw " + std::to_string(draw) + " selects reward list " +
                           std::to_string(k) + " of " + std::to_string(row.randomRewards.size()) +
                           "; the last list is used");
        k = row.randomRewards.size() - 1;
    }
    return row.randomRewards[k].array;
}

void Mineral::CompleteHarvestResource(bool isExplode) {
    // The work may end after the player has moved to another island, whose cells and states are
    // not this mineral's.
    if (mapId != PlayerPrefController::CurrentMap()) return;
    // A sickle sweep, a bomb or a restarted work routine may finish a harvest already paid.
    if (completed_ || !gameObject()->activeInHierarchy()) return;
    const ResourceData* row = Data();
    if (row == nullptr) return;
    // Set before anything is paid, so that a second completion arriving during the steps below is
    // turned away.
    completed_ = true;
    const engine::Vector2Int cell = area.position;

    HarvestPayout::Terms terms{.source = id, .exp = row->exp, .drawnFrom = row, .from = gameObject()};
    // An explosion takes no price, and the advert of an ad mineral has been watched: nothing to take.
    if (!isExplode && row->cost.id != Constants::ID::AD_ID) terms.price = row->cost;
    if (id == "r_012") terms.spendLog = HarvestPayout::Log::Silent;
    if (const auto* ads = dynamic_cast<const MineralAds*>(this)) {
        // The amount replaces the count of each reward line, and the earnings are logged under
        // their own heading.
        terms.amountEach = ads->RewardAmount();
        terms.earnSub = "Ads";
    }
    // What did not fit in the inventory goes to the ground while the mineral is still active and
    // at its place.
    SpawnItemToGround(HarvestPayout::Pay(terms));
    PlayHarvestFx();

    // Position and parent are kept for the next stage, which is created after this object has been
    // hidden.
    const engine::Vector3 position = gameObject()->transform().position();
    engine::GameObject* parent = gameObject()->parent();
    // Comes before the next stage is created: it frees the registration and the cells which that
    // stage will claim.
    DeactivateMineral();
    completed_ = true;
    if (!row->spawn.empty()) {
        // The state must name the new stage before it exists, because its restore compares the
        // saved id with its own. The harvest stamp stays as it is, since the chain goes on.
        if (ResourceState* state = DataWrapperResource::GetResourceState(cell)) state->id = row->spawn;
        if (engine::GameObject* created = CreateStageAt(row->spawn, parent, position))
            if (auto* stage = created->GetComponent<Mineral>()) stage->ApplySpriteTheme();
    } else {
        // Only the last stage stamps the cell, and this stamp is what starts the daily respawn
        // draws.
        DataWrapperResource::SetResourceHarvestTimestamp(cell);
    }
    // An explosion skips this mineral's own finishing sound and cloud check.
    if (!isExplode) {
        PlaySound(finishHarvestClip);
        if (CloudManager* clouds = CloudManager::Instance()) clouds->CheckCloudActive(cell, CLOUD_RANGE);
    }
    HarvestPayout::CountMined(id);
    if (MessageManager* bus = Bus())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({id, cell}));
    // Saved at the very end, so the payment, the cell's new state and the mining count are stored
    // together.
    Save();
}

void Mineral::SpawnItemToGround(const std::vector<CountObject>& items) {
    // The usual case: everything fitted, so no pile is created.
    if (items.empty()) return;
    engine::Vector2Int free = area.position;
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        if (!paths->FindEmptyPosition(area.position, {1, 1}, LOOT_RANGE, free)) free = area.position;
    MapManager* map = MapManager::Instance();
    engine::GameObject* parent = map != nullptr ? map->lootParent.Get() : nullptr;
    engine::GameObject* created = engine::Engine::Current().Instantiate(lootId, parent);
    auto* loot = created != nullptr ? created->GetComponent<Loot>() : nullptr;
    if (loot == nullptr) return;
    // Set before Drop, which saves the pile under this id.
    loot->id = lootId;
    created->transform().SetPosition(gameObject()->transform().position());
    loot->Drop(free, items);
}

// ---- Leaving the map ------------------------------------------------------------------------------

void Mineral::DeactivateMineral() {
    // The cell is unregistered only if it still points to this mineral; another one may have
    // registered there by now and must stay.
    if (MapManager* map = MapManager::Instance(); map != nullptr && map->GetMineral(CurrentCellPos()) == this)
        map->UnsubscribeMineral(CurrentCellPos());
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    gameObject()->SetActive(false);
    isHarvesting = false;
    // The mineral is gone for good here, so a late ReturnToStanding must not claim the cells
    // again.
    releasedGrid_ = false;
}

// Derived from the transform, so it follows the object where area.position may lag behind; without
// a grid the stored position has to do.
engine::Vector2Int Mineral::Cell() const {
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        return grid->WorldToCell(gameObject()->transform().position());
    return area.position;
}

} // namespace game
