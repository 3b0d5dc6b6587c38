// A mineral: a harvestable resource standing on its cell. It restores itself from its cell's saved state
// whenever it becomes active, opens its harvest bubble when tapped, queues the harvest with a worker, and
// on completion pays the cost, grants experience and rewards (what does not fit the storage drops as
// loot), turns into its successor or records the harvest stamp, clears nearby clouds and reports it.
#pragma once

#include "core/container/IMessageHandle.h"
#include "data/records/CharacterName.h"
#include "data/records/saved/CountObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/HarvestableObject.h"

#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

class Character;
class HarvestMineralUI;
struct ResourceData;
struct ResourceState;

class Mineral : public HarvestableObject, public IMessageHandle {
public:
    static constexpr int CLOUD_RANGE = 6;
    static constexpr int BLOCKER_HINT_RANGE = 20;
    static constexpr int LOOT_RANGE = 5;
    static constexpr float TAP_SCALE = 1.15f;
    static constexpr double TAP_SECONDS = 0.2;
    static constexpr float SEE_THROUGH_ALPHA = 0.5f;
    static constexpr float GREY = 0.5f;
    // How long (game time) an ad-paid work waits for the video to report before it gives up.
    static constexpr double ADS_NOT_SHOWN_SECONDS = 2.0;

    // Template data.
    std::string lootId = "r_010";
    CharacterName mainCharacter = CharacterName::Karl;

    // Run time.
    int mapId = 0;
    engine::WeakRef<Character> harvestor;
    std::vector<engine::WeakRef<Mineral>> highLightMinerals;
    // The watchdog of an ad-paid work.
    engine::RoutineHandle handleAdsNotShow;

    const std::string& ID() const { return id; }
    // The design row of the id; none for an id the sheet lacks.
    virtual const ResourceData* Data() const;
    // The saved state of the mineral's cell, created standing when missing.
    ResourceState* State() const;

    void Init(engine::Vector2Int cell) override;
    void OnEnable() override { Restore(); }
    void OnDisable() override;

    // Every time it becomes active: the successor chain, the daily respawn, the out-of-zone reset.
    virtual void Restore();
    // The tap: selects it and opens the bubble, or confirms when the bubble is open.
    void OnClick() override;
    // The bubble's confirm: queues the harvest with the chosen worker.
    void OnClickHarvest() override;
    // Pays, rewards, replaces or stamps, reports and saves. Once per harvest: a second call for the same
    // harvest is ignored.
    virtual void CompleteHarvestResource(bool isExplode);

    void Handle(const Message& message) override;
    void SetTransparent(bool isActive);
    void MarkAsExplode();
    void OnGetOutOfExplodeRange();
    bool IsMineralHarvestCompleted() const { return !isHarvesting; }

    // Takes the mineral off the map: out of the registry, the walkable grid and the build grid, hidden. Its
    // saved state is not touched.
    void DeactivateMineral();
    // The build-grid cell of its position.
    engine::Vector2Int Cell() const;

    // The reward list of a row for a draw of 0..99: `rewards` unless `randomRewards` has lists, then the
    // list of the first rate the draw is below (the last list when none is). A row with fewer lists than
    // that index takes its last list, logged.
    static const std::vector<CountObject>& ChooseRewards(const ResourceData& row, int draw);
    // Whether `savedId` is reached from `ownId` by following the successors.
    static bool IsLowerResourceOfThis(const std::string& ownId, const std::string& savedId);
    // Creates a mineral stage from its template at a world position under `parent`; its restore runs at
    // that position.
    static engine::GameObject* CreateStageAt(const std::string& templateId, engine::GameObject* parent,
                                             engine::Vector3 position);

protected:
    void OnActivateHarvestCommand();
    void StartHarvestResource();
    void OnFailValidateHarvestCommand();
    // A refused or failed harvest: the mineral stands again, blocking paths and holding its cells.
    void ReturnToStanding();
    bool ShouldRespawn(ResourceState& state) const;
    void Respawn();
    void SpawnItemToGround(const std::vector<CountObject>& items);
    void ShowBubble();
    void ShowBlockerHint(Character* main);
    bool QueueHarvest(Character* character);
    void ApplySpriteTheme();
    // The drawn part pops when tapped.
    void PlayTapScale();
    // Becomes the map's outlined object; the one outlined before loses its outline.
    void SelectAsLatest();
    // A move in progress is given up through the move bar's No, so the moved object goes back to its cell
    // and the bar closes.
    static void CancelMoveInProgress();
    // Whether the current harvest has been paid and granted.
    bool HarvestPaid() const { return completed_; }

private:
    // The rewarded video pays for the work of an ad mineral: the work plays once the reward is earned.
    void StartAdPaidWork(float workSeconds);
    engine::Routine AdsNotShowWatchdog();
    void PlayWork(float workSeconds);

    bool completed_ = false;    // the current harvest has been paid and granted
    bool releasedGrid_ = false; // queued without a successor: off the walkable and build grids
    engine::Vector3 avatarScale_{1, 1, 1};
    bool scaleKnown_ = false;
    bool adRewardEarned_ = false;
};

} // namespace game
