// The building base.
#include "objects/buildings/BuildingObject.h"

#include "core/audio/AudioManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "core/text/GameUtils.h"
#include "data/accessors/island/DataWrapperBuilding.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/AchievementState.h"
#include "data/records/saved/MapState.h"
#include "data/records/saved/QuestState.h"
#include "data/records/saved/Vector2IntSerializable.h"
#include "data/save/DataController.h"
#include "data/tables/ConfigWrapperBuilding.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/RemoveAdController.h"
#include "objects/minerals/Mineral.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/Notify.h"
#include "ui/framework/Seam.h"
#include "ui/framework/UIHolder.h"
#include "ui/framework/seams/IUpgradePanel.h"
#include "ui/framework/seams/RemoveAdOffer.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterController.h"
#include "world/clouds/CloudManager.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/map/MapManager.h"
#include "world/pathfinding/IsometricPathFinding.h"

#include <algorithm>

namespace game {

namespace {
// Restores a building from its saved level, answers taps on it and decides whether its next level
// may be built. A tap runs from OnClick through the path and quest checks to OpenFunctionPanel,
// which by default asks CanUpgrade and then opens the upgrade panel or passes a REJECT_ id to
// OnNotOpenFunctionPanel. The saved level, looked up by id, drives the skin, the tap and the
// upgrade rule, so it must be raised before LevelUp runs. The bounce and the squash both animate
// the avatar's scale, and the bounce cancels whatever runs there.
void Save() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

void ShowNotice(const std::string& key, const std::vector<std::string>& args = {}) {
    Notify::Post(args.empty() ? GameUtils::GetTranslateText(key) : GameUtils::GetTranslateText(key, args));
}

bool IsFirstIsland() {
    const MapState* island = DataWrapperInfo::CurrentMap();
    return island != nullptr && island->id == 1;
}
} // namespace

// ---- Restoring ------------------------------------------------------------------------------------

void BuildingObject::Init(engine::Vector2Int cell) {
    GridObject::Init(cell);
    // A building always wins over the minerals under it; they leave on the next frame, once every object
    // of this load has taken its cells.
    std::vector<engine::WeakRef<Mineral>> under;
    if (const GridBuildSystem* grid = GridBuildSystem::Instance())
        for (const engine::Vector2Int at : area.AllPositionsWithin())
            for (engine::GameObject* object : grid->GetAllObjectAtTile(at).Objects())
                if (auto* mineral = object != nullptr ? object->GetComponent<Mineral>() : nullptr)
                    under.emplace_back(mineral);
    // The minerals are held weakly because one may be gone by the time the delayed call runs; such
    // entries are skipped.
    if (!under.empty())
        engine::Tweens::DelayedCall(0, [under] {
            for (const auto& entry : under)
                if (Mineral* mineral = entry.Get()) mineral->DeactivateMineral();
        }).SetTarget(static_cast<const engine::Object*>(this));
    // The building with id "cq_1" gets no skin here, so CurrentSkeleton() stays empty for it
    // unless ActivateSkin is called elsewhere.
    if (id != "cq_1") {
        ActivateSkin(DataWrapperBuilding::GetBuildingLevel(id));
        if (AnimatorSkeletonController* skin = CurrentSkeleton()) skin->PlayAnimation(IDLE);
    }
}

// Hides all skins, then shows the one for the level. The index is clamped: with three skins, level
// 5 shows index 2 and a negative level shows index 0.
void BuildingObject::ActivateSkin(int level) {
    for (const auto& skin : skeletons)
        if (AnimatorSkeletonController* s = skin.Get()) s->gameObject()->SetActive(false);
    // Cleared before the early returns, so an empty list or a skin that is gone leaves no current
    // skeleton instead of a hidden one.
    currentSkeleton_.Reset();
    if (skeletons.empty()) return;
    const int last = static_cast<int>(skeletons.size()) - 1;
    AnimatorSkeletonController* chosen =
        skeletons[static_cast<std::size_t>(std::clamp(level, 0, last))].Get();
    if (chosen == nullptr) return;
    currentSkeleton_ = chosen;
    chosen->gameObject()->SetActive(true);
}

// One shared cell is enough; an empty list gives false.
bool BuildingObject::IsInAreaSize(const std::vector<engine::Vector2Int>& cells) const {
    for (const engine::Vector2Int cell : cells)
        if (area.Contains(cell)) return true;
    return false;
}

// ---- Obstacles, saving, creation ------------------------------------------------------------------

void BuildingObject::SubscribeObstacle() {
    // Only the inner cells: characters may walk along a building's border.
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->SubscribeObstacle(GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
}

// The cells are worked out again from the present area, so call this before the area changes;
// otherwise they would not match the ones that were subscribed.
void BuildingObject::UnsubscribeObstacle() {
    if (IsometricPathFinding* paths = IsometricPathFinding::Instance())
        paths->UnsubscribeObstacle(GridBuildSystem::GetCenterCells(area.AllPositionsWithin()), gameObject());
}

// Saves the position held in area, which must already be the new one when this is called.
void BuildingObject::UpdatePosition() {
    DataWrapperBuilding::UpdateBuildingPosition(id, Vector2IntSerializable(area.position));
    Save();
}

void BuildingObject::CreateGridObject() {
    if (MapManager* map = MapManager::Instance()) map->SubscribeBuilding(this);
    // The kind restores itself before its level is set to 0, so it shows the skin of the level saved before.
    Init(area.position);
    DataWrapperBuilding::CreateBuilding(id, Vector2IntSerializable(area.position));
    // Keeps the count equal to the level, as BuildingLevelUp::Apply does later: a new building
    // starts with both at 0.
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::BuildHouse, id))
        counter->count = 0;
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({id, 0, this}));
    Save();
}

// ---- Press and tap --------------------------------------------------------------------------------

void BuildingObject::OnPressDown() {
    if (canMove) MoveableObject::OnPressDown();
}

void BuildingObject::OnPressUp() {
    if (canMove) MoveableObject::OnPressUp();
}

// Follows the avatar when there is one, so sorting uses the image's place rather than the root's.
// BuildingButton derives its own position from this result.
engine::Vector3 BuildingObject::GetRenderPosition() {
    if (engine::GameObject* avatar = avatarHolder.Get()) return avatar->transform().position();
    return transform().position();
}

void BuildingObject::OnClick() {
    if (clickClip)
        if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlayOneShot(clickClip);
    // While buildings are being moved, a tap still plays its sound but neither bounces nor opens
    // anything.
    if (const BuildingManager* manager = BuildingManager::Instance();
        manager != nullptr && manager->IsMovingState())
        return;
    const bool atHighest =
        DataWrapperBuilding::GetBuildingLevel(id) >= ConfigWrapperBuilding::GetBuildingMaxLevel(id);
    // On the first island a tap bounces at any level; elsewhere only below the highest. At level 3
    // of 3, the building bounces on island 1 and stays still on island 2.
    if (IsFirstIsland() || !atHighest) Bounce();
    if (!needPathExist) {
        OpenFunctionPanel();
        return;
    }
    if (!CanOpenByPath()) {
        ShowNotice("Can not find path yet");
        return;
    }
    if (specialQuestIds.empty()) {
        OpenFunctionPanel();
        return;
    }
    // One listed quest that has a saved state and is not yet completed opens the panel. Quests
    // without a state, or already completed, do not count, so a list made up only of those ends in
    // the refusal below.
    for (const std::string& questId : specialQuestIds) {
        const QuestState* quest = DataWrapperQuest::GetQuestState(questId);
        if (quest != nullptr && !quest->isCompleted) {
            OpenFunctionPanel();
            return;
        }
    }
    ShowNotice("Not unlocked");
}

// Karl must be able to reach a cell next to the footprint, not the footprint itself. Without the
// controller or Karl the answer is false, and a building with needPathExist refuses to open.
bool BuildingObject::CanOpenByPath() const {
    const CharacterController* characters = CharacterController::Instance();
    Character* karl = characters != nullptr ? characters->GetCharacter(CharacterName::Karl) : nullptr;
    return karl != nullptr && karl->CanMoveTo(area.AllPositionNextTo());
}

void BuildingObject::Bounce() {
    engine::GameObject* avatar = avatarHolder.Get();
    if (avatar == nullptr) return;
    engine::Transform& node = avatar->transform();
    // Stops the earlier scale animation so that quick taps do not stack two sequences on one node.
    // A squash still waiting or running is stopped too, since it has the same target; the last
    // step here brings the whole scale back to 1.
    engine::Tweens::Kill(node);
    auto sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::Scale(node, BOUNCE_SCALE, BOUNCE_SECONDS));
    sequence.Append(engine::Tweens::Scale(node, 1.0f, BOUNCE_SECONDS));
    sequence.SetTarget(node);
}

void BuildingObject::OpenFunctionPanel() {
    OpenUpgradeOrRefuse();
}

bool BuildingObject::OpenUpgradeOrRefuse() {
    int rejectId = REJECT_NONE;
    if (!CanUpgrade(rejectId)) {
        OnNotOpenFunctionPanel(rejectId);
        return false;
    }
    if (IUpgradePanel* panel = Seam<IUpgradePanel>::Instance()) panel->Init(id, true);
    return true;
}

// ---- The upgrade rule -----------------------------------------------------------------------------

bool BuildingObject::CanUpgrade(int& rejectId) const {
    const int level = DataWrapperBuilding::GetBuildingLevel(id);
    const int max = ConfigWrapperBuilding::GetBuildingMaxLevel(id);
    // Equal to the current level only when there is nowhere higher to go. With a maximum of 3,
    // level 2 gives 3, while level 3 gives 4 clamped back to 3. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    const int next = std::clamp(level + 1, 0, std::max(max, 0));
    if (next == level) {
        rejectId = IsFirstIsland() ? REJECT_MAX_LEVEL_FIRST_ISLAND : REJECT_MAX_LEVEL;
        return false;
    }
    const BuildingData* row = ConfigWrapperBuilding::GetBuildingData(id, next);
    if (row == nullptr) {
        // A sheet without the next level's row cannot say what it needs: nothing to build.
        engine::Log::Error("BuildingObject: no design row of \"" + id + "\" at level " +
                           std::to_string(next));
        rejectId = IsFirstIsland() ? REJECT_MAX_LEVEL_FIRST_ISLAND : REJECT_MAX_LEVEL;
        return false;
    }
    // Checked before the quests, so a player who lacks both the level and a quest is told about
    // the level.
    if (DataWrapperInfo::Level() < row->unlockLevel) {
        rejectId = REJECT_PLAYER_LEVEL;
        return false;
    }
    for (const std::string& quest : row->unlockQuest) {
        // The "cq" prefix sends the id to the cave quests' progress; other ids are looked up among
        // the ordinary quests. The first unfinished one ends the search, and an empty list blocks
        // nothing.
        const bool done = quest.starts_with("cq") ? DataWrapperQuest::IsCaveQuestCompleted(quest)
                                                  : DataWrapperQuest::IsQuestCompleted(quest);
        if (!done) {
            rejectId = REJECT_QUEST;
            return false;
        }
    }
    rejectId = REJECT_NONE;
    return true;
}

std::pair<bool, int> BuildingObject::GetUpgradeInfo() const {
    const int level = DataWrapperBuilding::GetBuildingLevel(id);
    const int max = ConfigWrapperBuilding::GetBuildingMaxLevel(id);
    // Same step as in CanUpgrade, so both agree on which row comes next.
    const int next = std::clamp(level + 1, 0, std::max(max, 0));
    const BuildingData* row = ConfigWrapperBuilding::GetBuildingData(id, next);
    // With the player at level 4 and a row that unlocks at 6, this is 6; from level 6 on it is 0.
    // A missing row also gives 0, so 0 alone does not prove that the upgrade is allowed.
    const int unlock = row != nullptr && DataWrapperInfo::Level() < row->unlockLevel ? row->unlockLevel : 0;
    return {next == level, unlock};
}

void BuildingObject::OnNotOpenFunctionPanel(int rejectId) {
    switch (rejectId) {
    case REJECT_QUEST:
        ShowNotice("Not unlocked");
        break;
    case REJECT_PLAYER_LEVEL:
        ShowNotice("unlock_at_level", {std::to_string(GetUpgradeInfo().second)});
        break;
    case REJECT_MAX_LEVEL_FIRST_ISLAND:
        ShowNotice("Coming Soon");
        break;
    // REJECT_MAX_LEVEL ends here without a notice; only the first island announces that more is
    // coming.
    default:
        break;
    }
}

// ---- Level-up -------------------------------------------------------------------------------------

void BuildingObject::PlaySquash() {
    engine::GameObject* avatar = avatarHolder.Get();
    if (avatar == nullptr) return;
    engine::Transform& node = avatar->transform();
    auto sequence = engine::Tweens::NewSequence();
    // The wait is part of the sequence: the image starts to flatten at 0.5 s, is lowest at 0.75 s
    // and is back at full height at 1 s. OutBack carries it slightly past 1 before it settles.
    sequence.AppendInterval(SQUASH_DELAY);
    sequence.Append(engine::Tweens::ScaleY(node, SQUASH_Y, SQUASH_SECONDS).SetEase(engine::Ease::Linear));
    sequence.Append(engine::Tweens::ScaleY(node, 1.0f, SQUASH_SECONDS).SetEase(engine::Ease::OutBack));
    sequence.SetTarget(node);
}

void BuildingObject::LevelUp() {
    PlaySquash();
    // Reads the level from the saved state, so the caller must have raised it already; otherwise
    // the old skin would be shown again.
    ActivateSkin(DataWrapperBuilding::GetBuildingLevel(id));
    if (engine::ParticleSystem* fx = fxUpgrade.Get()) fx->Play();
    if (CloudManager* clouds = CloudManager::Instance())
        clouds->CheckCloudActive(area.position, LEVEL_UP_CLOUD_RANGE);
}

// ---- The interstitial step ------------------------------------------------------------------------

void BuildingObject::ShowInterstitial() {
    if (!RemoveAdController::IsAdFullActive()) return;
    if (RemoveAdController::IsPopupFirst()) {
        // Built on first use and then reused. The action captures nothing and looks the holder up
        // when it runs, so it does not depend on this building still existing.
        if (!onCloseRemoveAd_)
            onCloseRemoveAd_ = [] {
                if (UIHolder* holder = UIHolder::Instance())
                    if (engine::CanvasGroup* group = holder->canvasGroup.Get()) group->alpha = 1;
            };
        // The offer takes the interstitial's place; the popup layer hides behind it until it closes.
        RemoveAdOffer::Open(onCloseRemoveAd_, true);
        // The close action given to the offer sets this alpha back to 1; without it the popup
        // layer would stay invisible after the offer closes.
        if (UIHolder* holder = UIHolder::Instance())
            if (engine::CanvasGroup* group = holder->canvasGroup.Get()) group->alpha = 0;
        RemoveAdController::ShowBtn();
        return;
    }
    // Handed over as the success action, so the log entry is tied to an advertisement being shown
    // and not to the request.
    if (!onSuccessShow_) onSuccessShow_ = [] { FirebaseServiceController::LogAdsFullShow("building"); };
    if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitial(onSuccessShow_, nullptr);
}

} // namespace game
