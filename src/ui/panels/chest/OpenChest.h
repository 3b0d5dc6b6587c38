// The opening of a chest inside the chest panel: the box plays its opening, the rewards pop up after
// 3.333 s, and the first press more than 4 s after the opening grants them (saved at once) and leaves the
// view. Rewards not yet granted are granted, once, when the application pauses or the view goes away.
#pragma once

#include "core/pool/ObjectPool.h"
#include "data/records/saved/CountObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class PopupGiftElement;
class UISkeletonAnimationController;

class OpenChest : public engine::Component {
public:
    static constexpr double CONGRATULATION_DELAY = 3.333; // game time
    static constexpr double COLLECT_AFTER = 4.0;          // game time since the opening
    static constexpr double TITLE_FADE_SECONDS = 1.0;
    static constexpr double ROW_GROW_SECONDS = 1.0;
    static constexpr double ROW_GROW_STEP = 0.2;
    static constexpr double CONTINUE_DELAY = 1.0; // real time

    // Template data.
    engine::WeakRef<engine::GameObject> elementHolder;
    ObjectTemplate elementTemplate; // a PopupGiftElement row
    engine::WeakRef<engine::GameObject> congratulationPanel;
    engine::WeakRef<engine::GameObject> continueText;
    engine::WeakRef<engine::Text> title;
    // One box per chest kind, each with its skeleton; one is shown at a time.
    std::vector<engine::WeakRef<engine::GameObject>> boxGroup;
    engine::AudioClipPtr openClip;
    engine::AudioClipPtr rewardClip;
    // Fired when the view is left.
    std::function<void()> OnClickContinue;

    // Run time.
    engine::WeakRef<UISkeletonAnimationController> boxReward;
    std::vector<engine::WeakRef<PopupGiftElement>> elements;
    double appearTimeStamp = 0;
    bool hasRewarded = true; // nothing is owed before an opening
    std::vector<CountObject> rewards;
    std::string source;

    // Starts the opening of box `boxId` (none shown for an id the view has no box for) with its rewards.
    void Init(const std::vector<CountObject>& chestRewards, int boxId, const std::string& earnSource);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Congratulation();
    // Grants what is owed: logged, added whole; with icons flying from the rows when `withIcons`.
    void GrantRewards(bool withIcons);
    void ShowBox(int boxId);

    engine::RoutineHandle congratulation_;
    engine::Event<bool>::Token pauseToken_ = 0;
};

} // namespace game
