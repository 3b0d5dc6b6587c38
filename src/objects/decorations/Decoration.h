// A decoration ("d_" id) placed on the island. It may carry a few charges of a timed reward, each collected
// by a tap once its cooldown has passed; one whose charges are used up can be put away into the decoration
// storage while it is moved. Mirroring it swaps the width and height of its footprint. A decoration placed
// again, or another of the same id, on an island where that id was collected before has no charges.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector2Int.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "objects/moveable/MoveableObject.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

struct DecorationData;
struct DecorationState;

class Decoration : public MoveableObject {
public:
    static constexpr float PANEL_SECONDS = 3.0f;
    static constexpr float HIDE_HARVEST_DELAY = 0.1f;

    // Template data (id is MapGridObject's).
    engine::WeakRef<engine::GameObject> panelHarvest;
    engine::WeakRef<engine::GameObject> panelCountDown;
    engine::WeakRef<engine::GameObject> panelPutAway;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::Text> textCharge;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Image> iconReward;
    engine::AudioClipPtr collectClip;

    // Run time.
    bool isFlip = false;
    // The template's footprint, taken when the decoration is created.
    engine::Vector2Int originSize{1, 1};

    const std::string& ID() const { return id; }
    // The saved record at the decoration's saved cell and the sheet row; none when missing. Found at each
    // use: the island's list changes as decorations come and go.
    DecorationState* state() const;
    const DecorationData* data() const;
    // maxCharge - rewardCollected, never below 0; 0 without a record or a row.
    int ChargesLeft() const;
    // Whether the decoration has a reward to give at all.
    bool HasReward() const;
    // The cooldown left: collect stamp + cooldown minutes x 60 - now (0 or less: ready).
    int GetCoolDownBySecond() const;

    // Overrides, in the family's order.
    void Init(engine::Vector2Int cell) override;
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void Handle(const Message& message) override;
    void UpdatePosition() override;
    void CreateGridObject() override;
    void OnStartMoving() override;
    void OnStopMoving() override;
    void OnStartBuilding() override;
    void OnClick() override;
    engine::Vector3 GetRenderPosition() override;

    void OnClickHarvest();
    engine::Routine CountDownCollectEnergy();
    void Flip();
    void OnClickPutAway();

    void Awake() override;
    void OnDestroy() override;

private:
    // Footprint and horizontal scale from `isFlip`.
    void ApplyFlip();
    // Back to the saved mirroring, keeping the cells it holds in step with the footprint.
    void RestoreSavedFlip();
    void RefreshChargeText(const char* key);
    void ShowFor(const engine::WeakRef<engine::GameObject>& panel, float seconds);
    void StartCountDown();

    engine::RoutineHandle countDown_;
    bool languageListening_ = false;
    // The cell the saved record is keyed by, once the decoration has been restored or placed.
    engine::Vector2Int savedCell_;
    bool placed_ = false;
};

} // namespace game
