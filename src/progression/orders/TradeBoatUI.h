// The trade boat (made on first read, see ui/framework/BasePopup.h): the panel of an order source with its
// four order cards, ten progress marks, the reward boxes paid after the 4th, 6th, 8th and 10th delivery
// and the countdown to the end of the 6-hour cycle, after which it draws the next batch.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/world2d/Sprite.h"
#include "ui/framework/BasePopup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class PopupGift;
class PopupGiftInfo;
class PopupInfo;
class RequestTrade;
class UISkeletonAnimationController;
struct OrderSourceState;

class TradeBoatUI : public BasePopup<TradeBoatUI>, public IMessageHandle {
public:
    static constexpr int32_t CYCLE_SECONDS = 21600;
    static constexpr int BATCH_SIZE = 10;
    static constexpr int REWARD_BOXES = 4;
    static constexpr double CLOSE_SECONDS = 0.49;
    static constexpr int PASSIVE_TUTORIAL = 6;

    // Scene data.
    engine::WeakRef<PopupInfo> popupInfo;
    std::string sourceId = "os_0";
    engine::WeakRef<engine::GameObject> popup; // the frame
    engine::WeakRef<PopupGift> popupGift;
    engine::WeakRef<PopupGiftInfo> popupGiftInfo;
    std::vector<engine::WeakRef<RequestTrade>> requestTrades; // card k shows the order at position k
    std::vector<engine::WeakRef<engine::Image>> requestCountImages;
    engine::SpritePtr requestCountDone;
    engine::SpritePtr requestCountNotDone;
    std::vector<engine::WeakRef<engine::GameObject>> imageRewardBoxes;
    engine::WeakRef<engine::Text> textTimeReset;
    engine::WeakRef<engine::Text> textTimeResetComplete;
    engine::WeakRef<engine::GameObject> panelComplete;
    engine::WeakRef<engine::GameObject> panelActive;
    engine::AudioClipPtr appearClip;
    engine::AudioClipPtr disappearClip;
    engine::AudioClipPtr rewardClip;
    std::string passiveTutTemplate;
    engine::WeakRef<engine::GameObject> passiveTutObject;
    engine::WeakRef<UISkeletonAnimationController> skeletonChar;

    static void ShowStatic();
    void Show();
    void Close();

    // The live saved record of the source; none before its first batch.
    OrderSourceState* orderSourceState() const;
    int CompletedCount() const;
    // Every order of the batch delivered (ten, or all of a shorter batch).
    bool AllDone() const;
    const std::string& OrderSourceId() const { return sourceId; }

    void Handle(const Message& message) override;

    // The reward-box buttons: the box's contents in the preview, and the preview moved to the button.
    void OnClickGiftBox(const std::string& rewardId);
    void OnClickGiftBox(engine::GameObject* button);

    void OnDisable() override;

private:
    void InitActivePanel();
    void InitCompletedPanel();
    void Reward(int count);
    void CheckImageGiftActive();
    void CheckSpawnPassiveTutorial();
    // The cycle's countdown on `text`; at its end the next batch and the active page.
    void StartCountDown(engine::WeakRef<engine::Text> text);
    engine::Routine CountDown(engine::WeakRef<engine::Text> text, int32_t left);
    int32_t SecondsLeft() const;
    void Subscribe();
    void Unsubscribe();

    engine::RoutineHandle countDown_;
    bool subscribed_ = false;
    bool closing_ = false;
};

} // namespace game
