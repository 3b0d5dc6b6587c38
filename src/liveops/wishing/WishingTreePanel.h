// The wishing tree: a timed memory game of 24 face-down cards hiding 12 item pictures twice each. A
// cleared board wins the prize box, a time-out pays the first prize once per matched card. Plays are
// rationed per refresh period: free plays first, then plays unlocked by a rewarded video; the period starts
// with the first claimed prize and lasts the setting's minutes. Popup: one lazily made instance per scene,
// reached through Instance(); the wishing building opens it through its seam.
#pragma once

#include "core/pool/ObjectPool.h"
#include "data/records/sheets/WishingTreeData.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IWishingTreePanel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Card;
class PopupGift;
class PopupGiftElement;

class WishingTreePanel : public BasePopup<WishingTreePanel, IWishingTreePanel> {
public:
    static constexpr const char* SOURCE = "wishing_tree"; // analytics, ads and earn logs
    static constexpr const char* SUB_SOURCE = "Ingame";
    static constexpr const char* REFRESH_KEY = "wishing_tree"; // Unix seconds the period ends; 0: none
    static constexpr int ITEM_KINDS = 12;
    static constexpr int GIFT_BOX = 3;
    static constexpr double FLIP_SECONDS = 0.5;   // game time a turned pair shows before it is judged
    static constexpr double UNFLIP_SECONDS = 0.5; // and a wrong pair's further stay
    static constexpr double CLOSE_DELAY = 0.5;
    static constexpr float TUTORIAL_CLOSE_DELAY = 1.2f;

    // Scene data, in order.
    std::vector<engine::WeakRef<Card>> cards;
    engine::WeakRef<engine::GameObject> popup;    // the game area that scales
    engine::WeakRef<engine::GameObject> iconCard; // the pair counter
    engine::AudioClipPtr appearClip;
    engine::AudioClipPtr disappearClip;
    engine::AudioClipPtr rewardClip;
    engine::WeakRef<engine::Slider> progressSlider;
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::Text> textTime;
    engine::WeakRef<engine::Text> textResetTime;
    engine::WeakRef<PopupGift> popupGift;
    engine::WeakRef<engine::GameObject> btnPlay;
    engine::WeakRef<engine::GameObject> btnWatchAds;
    engine::WeakRef<engine::GameObject> btnClose;
    engine::WeakRef<engine::GameObject> gameOverUI; // the first child scales in
    engine::WeakRef<engine::GameObject> closeTut;
    engine::WeakRef<engine::GameObject> elementHolder;
    engine::WeakRef<engine::GameObject> tutPanel;
    ObjectTemplate rewardElementTemplate; // a PopupGiftElement row
    WishingTreeData data;
    std::vector<std::string> cardTypes;
    engine::WeakRef<Card> firstCard;
    engine::WeakRef<Card> secondCard;
    bool isWaitingForFlip = true;
    std::string idQuest;
    int countCard = 0;
    bool hasRewarded = false;
    bool hasReset = false;
    ObjectTemplate tutAnimationTemplate;
    engine::WeakRef<engine::GameObject> animTut;
    engine::WeakRef<PopupGiftElement> giftGameOverElement;

    void Initialize() override;
    void OnEnable() override;

    // IWishingTreePanel.
    void Show() override;

    // The board.
    void ResetAfterPlay();
    void ShuffleCardTypes();
    void CardRevealed(Card* card);
    void UpdateProgress(int progress, int requirement);

    // The buttons.
    void OnClickPlay();
    void OnClickPlayWithAds();
    void OnClickClaim();
    void OnConfirmClaim();
    void OnClickClose();
    void OnClickTut();
    void CloseTut();

    // Whether the setting can run a board: 12 items or more and one reward or more (logged when not).
    bool HasPlayableData() const;
    // The game clock and the refresh countdown are running.
    bool IsClockRunning() const;
    bool IsRefreshRunning() const;
    int BoardSize() const { return static_cast<int>(cards.size()); }

    // Both play counters and the refresh time back to 0.
    static void ResetPeriod();

private:
    // One step at once, then one per second of real time: R - 1 shown while R > 0; a step finding R = 0
    // waits one more second and runs the ending.
    engine::Routine CountDown(int remaining, std::function<void(int)> show, std::function<void()> ending);
    void CountDownReset(int refreshTime);
    void CountDownEndGame(int timeRemaining);
    void StartGame();
    engine::Routine CheckMatch();
    engine::Routine DelayClose();
    void OnCompleteBoard();
    void GameOver();
    void HandleTutPanel();
    void StopClock();

    engine::RoutineHandle clock_;
    engine::RoutineHandle refresh_;
    engine::Tween scale_;
    bool initialized_ = false;
};

} // namespace game
