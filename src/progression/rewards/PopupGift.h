// The shared reward popup, a component inside the panel that uses it: a closed box plays, opens after 2.8 s
// onto the list of items, and the first claim more than 3 s after the opening grants them (saved) and
// closes it. Items not yet granted are granted, once, when the application pauses or the popup is hidden
// by its panel or its scene going away.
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

class PopupGift : public engine::Component {
public:
    static constexpr double CONGRATULATION_DELAY = 2.8; // game time
    static constexpr double CLAIM_AFTER = 3.0;          // game time since Init, strictly more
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
    // The box variants are its children, each with its skeleton; at most one is shown, chosen by index.
    engine::WeakRef<engine::GameObject> boxGroup;
    engine::AudioClipPtr openClip;
    engine::AudioClipPtr rewardClip;
    // False: a press anywhere claims; true: only the claim button does.
    bool clickNormal = false;
    // Invoked every time the popup closes through a claim.
    std::function<void()> OnClickContinue;

    // Run time.
    engine::WeakRef<UISkeletonAnimationController> boxReward;
    std::vector<engine::WeakRef<PopupGiftElement>> elements; // the row pool: grows, rows are reused
    double appearTimeStamp = 0;
    bool hasRewarded = true; // nothing is owed before the first gift
    std::vector<CountObject> rewards;
    std::string source;
    std::string sub;

    // Shows a new gift in box variant `boxId`; `source` and `sourceSub` go unchanged to the earn log of
    // each item.
    void Init(const std::vector<CountObject>& giftRewards, int boxId, const std::string& earnSource,
              const std::string& sourceSub);
    // The claim button: claims only when `clickNormal` is set.
    void OnClickClaim();

    // Whether the popup is on screen.
    bool IsShown() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Congratulation();
    void Claim();
    // Logs and adds every item whole and marks the state for saving; with icons flying from the rows
    // when `withIcons`.
    enum class Icons { Fly, None };
    void Grant(Icons icons);
    void ShowBox(int boxId);
    // No variant shown.
    void LeaveVariant();

    engine::RoutineHandle congratulation_;
    engine::Event<bool>::Token pauseToken_ = 0;
};

} // namespace game
