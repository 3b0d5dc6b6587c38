// A farm plot ("b_01") on which one crop grows at a time: a seed dragged over the empty plot from the seed
// picker plants it for free, the crop shows three growth pictures over its growing time, and the ripe plot
// is harvested through its bubble or by dragging the crop cutter over it. A full storage drops one of the
// reward as a crop pile beside the plot.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Sprite.h"
#include "objects/moveable/MoveableObject.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SortingGroup;
class SpriteRenderer;
class Text;
} // namespace engine

namespace game {

class HarvestMineralUI;
class MapManager;
struct FarmState;
struct PlantData;

class Farm : public MoveableObject {
public:
    static constexpr float TAP_SCALE = 1.15f;
    static constexpr double TAP_SECONDS = 0.2;
    static constexpr float DETAIL_SECONDS = 4.0f;
    static constexpr float CAMERA_SECONDS = 1.0f;
    static constexpr int LOOT_RANGE = 10;
    static constexpr int PLOT_HINT_ID = 8; // the hint at the first plot
    static constexpr int SEED_HINT_ID = 9; // the hint in the seed picker
    static constexpr float RENDER_RAISE = 1000.0f;
    static constexpr int OVERLAY_CROP_ORDER = 21;

    // Template data (id is MapGridObject's: "b_01").
    engine::WeakRef<engine::SpriteRenderer> cropSprite;
    engine::WeakRef<engine::SortingGroup> cropGroup; // the sorting group above the crop
    engine::WeakRef<engine::GameObject> plantDetailPanel;
    engine::WeakRef<engine::Text> textNamePlant;
    engine::WeakRef<engine::Text> textTimePlant;
    engine::WeakRef<engine::Text> textGemComplete;
    engine::WeakRef<engine::GameObject> iconGem;
    engine::WeakRef<HarvestMineralUI> harvestUI;
    engine::WeakRef<engine::SpriteRenderer> harvestIcon;
    engine::AudioClipPtr plantClip;
    engine::AudioClipPtr harvestClip;
    engine::AudioClipPtr finishGemClip;
    engine::AudioClipPtr clickClip;
    std::string hintTemplate;
    engine::WeakRef<engine::GameObject> hintInstance;

    // Run time: the 1-based plot number, the key of the saved record.
    int index = 0;
    bool CanHarvest = false;

    // The saved record, found by index at each use (the island's list may grow); none when missing.
    FarmState* farmState() const;
    std::string PlantId() const;
    // A crop the content knows grows here. A saved crop it does not know counts as none (refused when the
    // plot is restored); its record is kept until something else is planted.
    bool HasPlant() const;
    // The island's first plot without a crop, else its first plot; none (logged) on an island without plots.
    static Farm* GetEmptyFarm(const MapManager& map);

    // Restores the plot (map loading).
    void InitFarm(int plotIndex, engine::Vector2Int cell);

    // Overrides, in the family's order.
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void UpdatePosition() override;
    void CreateGridObject() override;
    void OnActivate() override;
    void SetOverlay(bool isOverlay) override;
    void OnClick() override;
    engine::Vector3 GetRenderPosition() override;

    // Plants the seed being dragged in the seed picker.
    void TryPlanting();
    // Harvests a ripe plot; `isClicking` for the bubble's confirm, false while the cutter is dragged.
    void TryHarvest(bool isClicking);
    // The paid skip of the growing time, and its end without payment.
    void OnClickComplete();
    void ForceComplete();
    // Drops the items as a crop pile on a free cell near the plot; false when there is none.
    bool SpawnItemToGround(const std::vector<CountObject>& items);
    void CheckSpawnPassiveTutorial();
    void RemovePassiveTutorial();

    // The growing task.
    engine::Routine Grow();
    // Which stage a crop shows after `elapsed` of `total` seconds: 0, 1 from half the time, 2 when ripe.
    static int StageAt(int64_t elapsed, int64_t total);

    // The plot under the pointer now, if any (what a dragged seed or cutter is over).
    static Farm* UnderPointer();

private:
    void Bounce();
    void MoveCameraHere();
    void ShowCrop(int stage);
    void LoadRewardIcon();
    void RefreshGrowPanel(int left);
    void HideDetailLater(float seconds);
    void RestartGrow();

    engine::RoutineHandle growing_;
    std::array<engine::SpritePtr, 3> stages_;
    int shownStage_ = -1;
};

} // namespace game
