// A bridge at a zone's border: its saved state says whether the zone behind it is open. A locked bridge
// answers a tap with the reason it cannot open yet or with its panel; when it unlocks, the cells of its
// way become walkable, buildable and part of the zone, and the clouds around it clear.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "world/grid/ITouchableGridObject.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game {

class AnimatorSkeletonController;
struct BridgeData;
struct BridgeState;

class Bridge : public engine::Component, public ITouchableGridObject, public IMessageHandle {
public:
    // The tap's pulse: up to this scale of the resting scale and back, each way in PULSE_TIME.
    static constexpr float PULSE_SCALE = 1.15f;
    static constexpr float PULSE_TIME = 0.2f;
    // The unlocked look squashes after UNLOCK_SQUASH_DELAY: to UNLOCK_SQUASH_Y, then back.
    static constexpr float UNLOCK_SQUASH_DELAY = 0.5f;
    static constexpr float UNLOCK_SQUASH_Y = 0.8f;
    static constexpr float UNLOCK_SQUASH_TIME = 0.25f;
    // The range of clouds an opened way clears around the bridge.
    static constexpr int CLOUD_RANGE = 10;

    // Scene data.
    std::string id; // "br_<island>_<zone>"
    engine::WeakRef<engine::GameObject> unlockedSprite;
    engine::WeakRef<engine::GameObject> lockedSprite;
    engine::WeakRef<engine::GameObject> pathFinderAnchorHolder; // points the main character must reach
    engine::WeakRef<engine::GameObject> pathWay;                // children mark the cells it opens
    engine::WeakRef<engine::ParticleSystem> upgradeFx;
    engine::WeakRef<AnimatorSkeletonController> CurrentSkeleton; // optional animated look
    // Opens the bridge's upgrade panel once a tap finds the bridge reachable; the island's builder sets it,
    // as the panels stand above the world. Unset, the tap opens nothing.
    std::function<void(const std::string& bridgeId)> openPanel;

    // The zone a bridge id opens: the integer after its second '_'; none for an id of another form.
    static std::optional<int> ZoneOf(const std::string& bridgeId);

    void Start() override;
    void OnDestroy() override;

    void OnClick() override;
    engine::GameObject* GetSceneObject() override;
    // Behind everything it overlaps when taps are routed.
    engine::Vector3 GetRenderPosition() override;
    void Handle(const Message& message) override;

    const BridgeData* data() const { return data_; }
    bool IsUnlocked() const;
    engine::Vector2Int CellPos() const;

private:
    void ShowLooks();
    // The way's cells become buildable, walkable and part of the zone; then the clouds around clear.
    void OpenPath();
    void Pulse();

    const BridgeData* data_ = nullptr;
    std::optional<int> zone_;
    engine::Vector3 originScale_{1, 1, 1};
    bool listening_ = false;
};

} // namespace game
