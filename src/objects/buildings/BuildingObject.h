// The base of the island's building kinds: a building id that keys its saved state and its design rows,
// one skin per level, the tap rule, the upgrade rule with its refusals, the level-up presentation, the
// creation of a new building and the path obstacle of its inner cells.
#pragma once

#include "core/pool/AnimatorSkeletonController.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/WeakRef.h"
#include "objects/moveable/MoveableObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class BuildingObject : public MoveableObject {
public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* WORKING = "Working";
    // The upgrade rule's answers.
    static constexpr int REJECT_NONE = -1;
    static constexpr int REJECT_MAX_LEVEL_FIRST_ISLAND = 0;
    static constexpr int REJECT_PLAYER_LEVEL = 1;
    static constexpr int REJECT_QUEST = 2;
    static constexpr int REJECT_MAX_LEVEL = 3;
    // Level-up presentation.
    static constexpr float SQUASH_DELAY = 0.5f;
    static constexpr float SQUASH_SECONDS = 0.25f;
    static constexpr float SQUASH_Y = 0.8f;
    static constexpr int LEVEL_UP_CLOUD_RANGE = 6;
    static constexpr float BOUNCE_SCALE = 1.15f;
    static constexpr float BOUNCE_SECONDS = 0.2f;

    // Template values (id is MapGridObject's).
    bool hasFunctionPanel = true;
    engine::WeakRef<engine::GameObject> arrowFindHolder;
    bool needPathExist = false;
    engine::AudioClipPtr clickClip;
    engine::WeakRef<engine::ParticleSystem> fxUpgrade;
    // One skin per level: index = level, clamped to the list.
    std::vector<engine::WeakRef<AnimatorSkeletonController>> skeletons;
    std::vector<std::string> specialQuestIds;

    const std::string& ID() const { return id; }
    AnimatorSkeletonController* CurrentSkeleton() const { return currentSkeleton_.Get(); }

    // Overrides of MoveableObject.
    void Init(engine::Vector2Int cell) override;
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void UpdatePosition() override;
    void CreateGridObject() override;
    void OnPressDown() override;
    void OnPressUp() override;

    // Its own virtual operations, in this order (the first three answer the tap router).
    void OnClick() override;
    engine::GameObject* GetSceneObject() override { return gameObject(); }
    engine::Vector3 GetRenderPosition() override;
    // What a tap opens. Until a kind says otherwise: the upgrade panel when the next level may be built,
    // else the refusal.
    virtual void OpenFunctionPanel();
    // The presentation after the saved level rose.
    virtual void LevelUp();
    virtual void OnNotOpenFunctionPanel(int rejectId);

    // Whether the next level may be built, and why not (the REJECT_ ids).
    bool CanUpgrade(int& rejectId) const;
    // (at the highest level, the unlock level that blocks the next level or 0).
    std::pair<bool, int> GetUpgradeInfo() const;
    void ActivateSkin(int level);
    bool IsInAreaSize(const std::vector<engine::Vector2Int>& cells) const;
    // The interstitial step some kinds run around their panels; it never blocks the panel.
    void ShowInterstitial();

protected:
    // The squash of the level-up presentation: after SQUASH_DELAY the image flattens and springs back.
    void PlaySquash();
    // The upgrade panel when the next level may be built, else the refusal; whether it was the panel.
    bool OpenUpgradeOrRefuse();

private:
    void Bounce();
    bool CanOpenByPath() const;
    engine::WeakRef<AnimatorSkeletonController> currentSkeleton_;
    // One reusable action each for the interstitial step.
    std::function<void()> onCloseRemoveAd_;
    std::function<void()> onSuccessShow_;
};

} // namespace game
