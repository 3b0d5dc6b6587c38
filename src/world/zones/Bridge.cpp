// A bridge: its looks, its tap, and the way it opens into its zone.
#include "world/zones/Bridge.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/input/TouchInputHelper.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBridge.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/BridgeState.h"
#include "data/tables/ConfigWrapperBridge.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/world2d/TileLayer.h"
#include "ui/framework/Notify.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/clouds/CloudManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/grid/TileMapExtension.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <charconv>

namespace game {

namespace {
void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

// Without a build system every object maps to the same default cell.
engine::Vector2Int CellOf(const engine::GameObject& object) {
    const GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid != nullptr ? grid->WorldToCell(object.transform().position()) : engine::Vector2Int{};
}
} // namespace

// Reads the third part between underscores as a whole number; the first two parts are not checked.
// "br_2_15" and "br_2_15_x" both give 15, while "br_2", "br_2_" and "br_2_1x" give none.
std::optional<int> Bridge::ZoneOf(const std::string& bridgeId) {
    const std::size_t first = bridgeId.find('_');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t second = bridgeId.find('_', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const std::size_t end = bridgeId.find('_', second + 1);
    const std::string_view part = std::string_view(bridgeId).substr(
        second + 1, end == std::string::npos ? std::string::npos : end - second - 1);
    int zone = 0;
    const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), zone);
    // from_chars stops at the first character it can't use, so rest must reach the end of the
    // part; a number too large for an int comes back as an error.
    if (error != std::errc() || rest != part.data() + part.size() || part.empty()) return std::nullopt;
    return zone;
}

void Bridge::Start() {
    // Taken before any pulse can change the scale, because Pulse returns to this value.
    originScale_ = gameObject()->transform().localScale;
    data_ = ConfigWrapperBridge::GetBridgeData(id);
    // A malformed id would open no zone; it is refused here rather than when a zone is first read.
    zone_ = ZoneOf(id);
    if (!zone_) {
        engine::Log::Error("Bridge: the id \"" + id +
                           "\" is not of the form br_<island>_<zone>; the bridge is left out");
        return;
    }
    DataWrapperBridge::SubscribeBridgeState(id);
    ShowLooks();
    if (MapManager* map = MapManager::Instance()) map->SubscribeBridge(this);
    // A locked bridge waits for its build message and opens its path in Handle; one that is
    // already unlocked opens it right away and never listens.
    if (!IsUnlocked()) {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->AddSubscriber(ZelMessageType::OnBuildHouse, this);
            listening_ = true;
        }
        return;
    }
    OpenPath();
    if (AnimatorSkeletonController* skeleton = CurrentSkeleton.Get()) skeleton->PlayAnimation("Unlock");
}

void Bridge::OnDestroy() {
    // Set only when Start really subscribed, so a refused or already unlocked bridge has nothing
    // to withdraw.
    if (!listening_) return;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->RemoveSubscriber(ZelMessageType::OnBuildHouse, this);
    listening_ = false;
}

bool Bridge::IsUnlocked() const {
    const BridgeState* state = DataWrapperBridge::GetBridgeState(id);
    // A bridge with no saved state counts as locked.
    return state != nullptr && state->isUnlocked;
}

engine::Vector2Int Bridge::CellPos() const {
    return CellOf(*gameObject());
}

void Bridge::ShowLooks() {
    const bool unlocked = IsUnlocked();
    SetShown(unlockedSprite, unlocked);
    SetShown(lockedSprite, !unlocked);
}

// Each child of pathWay marks one cell of the way. The cell gets a buildable tile, becomes movable
// for the path finding and joins this bridge's zone; a manager that is absent only skips its own
// step.
void Bridge::OpenPath() {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    IsometricPathFinding* paths = IsometricPathFinding::Instance();
    MapManager* map = MapManager::Instance();
    if (engine::GameObject* way = pathWay.Get()) {
        for (const auto& child : way->children()) {
            const engine::Vector2Int cell = CellOf(*child);
            if (grid != nullptr && grid->buildableTileMap)
                TileMapExtension::SetTile(*grid->buildableTileMap.Get(), cell, grid->buildableTileBase);
            if (paths != nullptr) paths->SubscribeMovableTiles(cell);
            if (map != nullptr && zone_) map->AddPosToZone(cell, *zone_);
        }
    }
    // Runs even when the bridge has no pathWay.
    if (CloudManager* clouds = CloudManager::Instance()) clouds->CheckCloudActive(CellPos(), CLOUD_RANGE);
}

void Bridge::Handle(const Message& message) {
    if (message.type != ZelMessageType::OnBuildHouse) return;
    // The message is sent for other ids too, and only this bridge's own may open it.
    if (message.Payload<ZelMessageType::OnBuildHouse>().id != id) return;
    if (engine::ParticleSystem* fx = upgradeFx.Get()) fx->Play();
    // The look is read from the saved state again, so the state must already say unlocked when the
    // message arrives.
    ShowLooks();
    if (AnimatorSkeletonController* skeleton = CurrentSkeleton.Get()) skeleton->PlayAnimation("Working");
    if (engine::GameObject* look = unlockedSprite.Get()) {
        engine::Transform& transform = look->transform();
        // Squashes the unlocked look after a delay and springs it back to a Y scale of exactly 1,
        // whatever it was before.
        engine::Tweens::NewSequence()
            .AppendInterval(UNLOCK_SQUASH_DELAY)
            .Append(engine::Tweens::ScaleY(transform, UNLOCK_SQUASH_Y, UNLOCK_SQUASH_TIME)
                        .SetEase(engine::Ease::Linear))
            .Append(engine::Tweens::ScaleY(transform, 1, UNLOCK_SQUASH_TIME).SetEase(engine::Ease::OutBack));
    }
    // Called at once, without waiting for the sequence above to play out.
    OpenPath();
}

engine::GameObject* Bridge::GetSceneObject() {
    return gameObject();
}

// The tap router takes the smaller key y - 0.01 * x, so the added 1000 puts the bridge behind
// nearly everything else under the finger. At (5, 2) the key is 1001.95, against 2.95 for an
// object at (5, 3). As a candidate, a bridge with a sorting group under it is sorted by that group
// instead.
engine::Vector3 Bridge::GetRenderPosition() {
    const engine::GameObject* look = unlockedSprite.Get();
    const engine::Vector3 at =
        look != nullptr ? look->transform().position() : gameObject()->transform().position();
    return at + engine::Vector3(0, 1000, 0);
}

void Bridge::Pulse() {
    engine::Transform& transform = gameObject()->transform();
    engine::Tweens::Kill(transform);
    // Put back before the new pulse, so that a tap in the middle of one doesn't start from a
    // half-grown scale.
    transform.localScale = originScale_;
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(transform, originScale_ * PULSE_SCALE, PULSE_TIME))
        .Append(engine::Tweens::Scale(transform, originScale_, PULSE_TIME));
}

// The checks run from level to quest to reach, and the first that fails posts its notice and ends
// the tap. The pulse comes before them, so a refused tap still gets a visible answer. Nothing is
// unlocked here: the tap only asks for the panel, and the bridge opens later through Handle.
void Bridge::OnClick() {
    if (!TouchInputHelper::IsClick() || !zone_ || IsUnlocked()) return;
    Pulse();
    // Without a config record the required level falls back to 1.
    const int unlockLevel = data_ != nullptr ? data_->unlockLevel : 1;
    if (DataWrapperInfo::Level() < unlockLevel) {
        Notify::Post(GameUtils::GetTranslateText("unlock_at_level", {std::to_string(unlockLevel)}));
        return;
    }
    const std::string unlockQuest = data_ != nullptr ? data_->unlockQuest : std::string();
    if (!DataWrapperQuest::IsQuestCompleted(unlockQuest)) {
        Notify::Post(GameUtils::GetTranslateText("Not unlocked"));
        return;
    }
    CharacterController* characters = CharacterController::Instance();
    Character* karl = characters != nullptr ? characters->GetCharacter(CharacterName::Karl) : nullptr;
    std::vector<engine::Vector2Int> path;
    // If the character or the anchors are absent, the tap ends in the same notice as an
    // unreachable bridge.
    if (karl != nullptr && pathFinderAnchorHolder) {
        for (const auto& anchor : pathFinderAnchorHolder->children()) {
            // One reachable anchor is enough, and the first in child order ends the search. The
            // path itself isn't used; CanMoveTo just needs somewhere to put it.
            if (!karl->CanMoveTo(CellOf(*anchor), path)) continue;
            if (openPanel) openPanel(id);
            return;
        }
    }
    Notify::Post(GameUtils::GetTranslateText("Notis_cannotmove"));
}

} // namespace game
