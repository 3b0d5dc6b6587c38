// The wishing-tree game: dealing, the plays, the match check, the clocks and the prizes.
#include "liveops/wishing/WishingTreePanel.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperWishingTree.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "liveops/ads/AdsController.h"
#include "liveops/wishing/Card.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "progression/quests/QuestPanel.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftElement.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace game {

namespace {

// Runs a timed pair-matching game on a board of cards. Show deals through ResetAfterPlay and picks
// the free or the ad button; either one leads to StartGame, which starts the clock and unlocks
// taps. Cards report to CardRevealed, and the second one starts CheckMatch, which removes the pair
// or covers it again. A full board leads to OnCompleteBoard and the gift popup, a spent clock to
// GameOver and OnClickClaim. hasReset marks a dealt board not yet started, isWaitingForFlip blocks
// taps, and REFRESH_KEY holds the time the play counters start over, 0 meaning no wait.
int64_t Now() {
    return TimeManager::UnixTimeNow();
}

int64_t RefreshTime() {
    return engine::PlayerPrefs::GetInt(WishingTreePanel::REFRESH_KEY, 0);
}

void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}

void SetText(const engine::WeakRef<engine::Text>& label, const std::string& value) {
    if (engine::Text* text = label.Get()) text->text = value;
}

void PlaySfx(const engine::AudioClipPtr& clip) {
    if (!clip) return;
    if (auto* audio = ManagerContainer::FindManager<AudioManager>()) audio->PlaySfx(clip);
}

} // namespace

void WishingTreePanel::Initialize() {
    data = FirebaseServiceController::GetWishingTreeData().value_or(WishingTreeData{});
    SetShown(tutPanel, false);
    SetShown(closeTut, false);
    for (const auto& card : cards)
        if (Card* c = card.Get()) c->panel = this;
}

void WishingTreePanel::OnEnable() {
    if (initialized_) return;
    initialized_ = true;
    if (PopupGift* gift = popupGift.Get()) gift->gameObject()->SetActive(false);
}

// Show refuses to open without this, and later code relies on it: ResetAfterPlay indexes the first
// ITEM_KINDS items, and GameOver reads rewards[0] unchecked.
bool WishingTreePanel::HasPlayableData() const {
    if (static_cast<int>(data.items.size()) >= ITEM_KINDS && !data.rewards.empty()) return true;
    engine::Log::Error("wishing tree: the setting lists " + std::to_string(data.items.size()) +
                       " items and " + std::to_string(data.rewards.size()) +
                       " rewards; a board needs 12 items and one reward, so the game stays closed");
    return false;
}

bool WishingTreePanel::IsClockRunning() const {
    return clock_.IsRunning();
}

bool WishingTreePanel::IsRefreshRunning() const {
    return refresh_.IsRunning();
}

// Starts a fresh period. The stored time of 0 lets OnConfirmClaim set the next wait. Being static,
// it also serves the start-up check and the countdown's ending, neither of which needs a live
// panel.
void WishingTreePanel::ResetPeriod() {
    PlayerPrefController::SetTimesPlayedPerDay(0);
    PlayerPrefController::SetAdsTimesPlayedPerDay(0);
    engine::PlayerPrefs::SetInt(REFRESH_KEY, 0);
}

void WishingTreePanel::ResetAfterPlay() {
    // A dealt board not yet played is kept on reopening. StartGame clears the flag, so the next
    // Show after a game deals anew.
    if (hasReset) return;
    hasRewarded = false;
    hasReset = true;
    firstCard = {};
    secondCard = {};
    countCard = 0;
    isWaitingForFlip = true;
    if (engine::Text* label = textResetTime.Get()) label->gameObject()->SetActive(false);

    cardTypes.clear();
    std::size_t k = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cardTypes.push_back(data.items[k]);
        // Walks the first ITEM_KINDS items in a ring, so with 24 cards and 12 kinds each item is
        // dealt twice. The card count matters: with 20 cards, four kinds would come only once and
        // could not be paired.
        k = k + 1 == static_cast<std::size_t>(ITEM_KINDS) ? 0 : k + 1;
    }
    ShuffleCardTypes();
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (Card* card = cards[i].Get()) {
            card->panel = this;
            card->InitData(cardTypes[i]);
        }

    SetShown(btnPlay, true);
    SetShown(btnWatchAds, false);
    SetText(textTime, Utils::FormatTimeSecond(data.time));
    UpdateProgress(0, BoardSize());
    SetShown(btnClose, true);
}

// A Fisher-Yates shuffle: each step swaps a slot with one drawn from itself onwards. Swapping only
// reorders, so the pairs set up by the deal survive.
void WishingTreePanel::ShuffleCardTypes() {
    engine::Random& random = engine::Random::Instance();
    const auto count = static_cast<int32_t>(cardTypes.size());
    for (int32_t index = 0; index < count; ++index) {
        const int32_t j = random.Range(index, count);
        std::swap(cardTypes[static_cast<std::size_t>(index)], cardTypes[static_cast<std::size_t>(j)]);
    }
}

void WishingTreePanel::Show() {
    if (!HasPlayableData()) return;
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    ResetAfterPlay();
    // Comes before the buttons are chosen, as they read the counters that a passed refresh time
    // sets back to 0.
    if (RefreshTime() == 0 || RefreshTime() <= Now()) ResetPeriod();
    if (RefreshTime() - Now() >= 1)
        CountDownReset(static_cast<int>(RefreshTime()));
    else if (engine::Text* label = textResetTime.Get())
        label->gameObject()->SetActive(false);
    if (DataWrapperWishingTree::HasShowTut())
        SetShown(popup, true);
    else
        HandleTutPanel();
    PlaySfx(appearClip);
    // A free play needs both a counter below the limit and no pending wait. An ad play is offered
    // only when no free one is, so these lines never show both buttons; they also override the
    // states set by ResetAfterPlay.
    const bool free =
        PlayerPrefController::TimesPlayedPerDay() < data.freeDayTimes && RefreshTime() - Now() <= 0;
    SetShown(btnPlay, free);
    SetShown(btnWatchAds, PlayerPrefController::AdsTimesPlayedPerDay() < data.adsDayTimes && !free);
    scale_ = ScaleIn(popup.Get());
}

// Shared by the game clock and the refresh wait. It lowers the count before showing it and waits
// one more second after 0: a start of 3 shows 2, 1, 0 and calls the ending after about 4 seconds
// of real time.
engine::Routine WishingTreePanel::CountDown(int remaining, std::function<void(int)> show,
                                            std::function<void()> ending) {
    while (true) {
        if (remaining > 0) {
            --remaining;
            show(remaining);
            co_await engine::WaitSecondsRealtime{1};
            continue;
        }
        co_await engine::WaitSecondsRealtime{1};
        ending();
        co_return;
    }
}

void WishingTreePanel::CountDownReset(int refreshTime) {
    if (engine::Text* label = textResetTime.Get()) label->gameObject()->SetActive(true);
    StopCoroutine(refresh_);
    const auto left = static_cast<int>(std::max<int64_t>(0, refreshTime - Now()));
    std::string prefix = GameUtils::GetTranslateText("Refresh later");
    engine::WeakRef<WishingTreePanel> self(this);
    refresh_ = StartCoroutine(CountDown(
        left,
        [self, prefix](int r) {
            if (WishingTreePanel* panel = self.Get())
                SetText(panel->textResetTime,
                        std::string(prefix).append(": ").append(Utils::FormatTimeSecond(r)));
        },
        [] { ResetPeriod(); }));
}

void WishingTreePanel::CountDownEndGame(int timeRemaining) {
    StopClock();
    engine::WeakRef<WishingTreePanel> self(this);
    clock_ = StartCoroutine(CountDown(
        timeRemaining,
        [self](int r) {
            if (WishingTreePanel* panel = self.Get()) SetText(panel->textTime, Utils::FormatTimeSecond(r));
        },
        [self] {
            if (WishingTreePanel* panel = self.Get()) panel->GameOver();
        }));
}

void WishingTreePanel::StopClock() {
    StopCoroutine(clock_);
    clock_ = {};
}

// The common start of free and ad plays. Clearing hasReset shuts both play handlers, and the close
// button stays hidden until the board is complete or the clock runs out.
void WishingTreePanel::StartGame() {
    hasReset = false;
    SetShown(btnClose, false);
    isWaitingForFlip = false;
    SetShown(btnPlay, false);
    CountDownEndGame(data.time);
}

void WishingTreePanel::OnClickPlay() {
    // A board already in play, or one not dealt, takes no second start.
    if (!hasReset || IsClockRunning()) return;
    // A free play is counted at the start, so it is spent even if the board is not finished.
    PlayerPrefController::SetTimesPlayedPerDay(PlayerPrefController::TimesPlayedPerDay() + 1);
    StartGame();
    DataWrapperWishingTree::SetHasWatchAds(false);
}

void WishingTreePanel::OnClickPlayWithAds() {
    if (!hasReset || IsClockRunning()) return;
    FirebaseServiceController::LogAdsClick(SOURCE);
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    // The game starts once the video has both paid out and closed, whichever the provider reports first.
    struct Watch {
        bool earned = false;
        bool closed = false;
        bool started = false;
    };
    auto watch = std::make_shared<Watch>();
    engine::WeakRef<WishingTreePanel> self(this);
    auto startWhenBoth = [self, watch] {
        // Either order works: a close reported first finds earned false and returns, and the later
        // payout starts the game. The started flag keeps a repeated close from starting it twice.
        if (!watch->earned || !watch->closed || watch->started) return;
        watch->started = true;
        WishingTreePanel* panel = self.Get();
        if (panel == nullptr) return;
        DataWrapperWishingTree::SetHasWatchAds(true);
        // Counted only now, so a video closed without a payout costs no ad play.
        PlayerPrefController::SetAdsTimesPlayedPerDay(PlayerPrefController::AdsTimesPlayedPerDay() + 1);
        panel->StartGame();
        if (engine::Text* label = panel->textResetTime.Get()) label->gameObject()->SetActive(false);
        SetShown(panel->btnWatchAds, false);
    };
    ads->ShowVideoReward(
        [watch, startWhenBoth] {
            if (watch->earned) return;
            watch->earned = true;
            FirebaseServiceController::LogAdsView(SOURCE);
            if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(SOURCE);
            if (AdsController* controller = AdsController::Instance())
                controller->OnWatchAdsCompleted(SOURCE);
            startWhenBoth();
        },
        [watch, startWhenBoth] {
            watch->closed = true;
            startWhenBoth();
        },
        Lifetime());
}

// The second card differs from the first: a card reports only when its tap lifts the cover, and
// the first one stays uncovered until CheckMatch has judged it.
void WishingTreePanel::CardRevealed(Card* card) {
    if (card == nullptr) return;
    if (firstCard.Get() == nullptr) {
        firstCard = card;
        return;
    }
    secondCard = card;
    StartCoroutine(CheckMatch());
}

engine::Routine WishingTreePanel::CheckMatch() {
    // Set through both waits so that no third card can be turned while two are open; cleared at
    // the end, once the pair is settled.
    isWaitingForFlip = true;
    co_await engine::WaitSeconds{FLIP_SECONDS};
    Card* first = firstCard.Get();
    Card* second = secondCard.Get();
    if (first != nullptr && second != nullptr && first->id == second->id) {
        first->Match(iconCard.Get());
        second->Match(iconCard.Get());
        // Counts cards, not pairs, to compare with BoardSize: three pairs make 6.
        countCard += 2;
        UpdateProgress(countCard, BoardSize());
        if (countCard == BoardSize()) OnCompleteBoard();
    } else {
        co_await engine::WaitSeconds{UNFLIP_SECONDS};
        if (Card* c = firstCard.Get()) c->Hide();
        if (Card* c = secondCard.Get()) c->Hide();
    }
    firstCard = {};
    secondCard = {};
    isWaitingForFlip = false;
}

void WishingTreePanel::UpdateProgress(int progress, int requirement) {
    SetText(textProgress, std::to_string(progress).append("/").append(std::to_string(requirement)));
    if (engine::Slider* slider = progressSlider.Get())
        slider->SetValue(requirement > 0 ? static_cast<float>(static_cast<double>(progress) / requirement)
                                         : 0.0f);
}

void WishingTreePanel::OnCompleteBoard() {
    SetShown(btnClose, true);
    // Without this the clock could still run out and call GameOver on a completed board.
    StopClock();
    if (PopupGift* gift = popupGift.Get()) gift->Init(data.rewards, GIFT_BOX, SOURCE, SUB_SOURCE);
}

void WishingTreePanel::GameOver() {
    // The clock's own coroutine calls this method, so its handle is dropped first; StopClock below
    // then acts on an empty handle, not on the coroutine still running.
    clock_ = {};
    if (engine::GameObject* screen = gameOverUI.Get()) {
        screen->SetActive(true);
        if (engine::GameObject* body = screen->GetChild(0)) ScaleIn(body);
    }
    SetShown(btnClose, true);
    StopClock();
    // The prize row is made once and reused by later games; an instance without the row component
    // is destroyed.
    if (giftGameOverElement.Get() == nullptr && elementHolder.Get() != nullptr &&
        !rewardElementTemplate.empty()) {
        engine::GameObject* made =
            engine::Engine::Current().Instantiate(rewardElementTemplate.name, elementHolder.Get());
        PopupGiftElement* row = made != nullptr ? made->GetComponent<PopupGiftElement>() : nullptr;
        if (row == nullptr && made != nullptr) engine::Object::Destroy(made);
        giftGameOverElement = row;
    }
    // An unfinished board offers one unit of the first reward per matched card: three pairs give
    // 6.
    if (PopupGiftElement* row = giftGameOverElement.Get()) row->Init(data.rewards[0].id, countCard);
}

void WishingTreePanel::OnClickClaim() {
    // The flag falls again only with the next deal, so repeated taps during the closing delay pay
    // once.
    if (hasRewarded || data.rewards.empty()) return;
    const std::string& id = data.rewards[0].id;
    GameUtils::LogCurrencyEarn(id, SOURCE, countCard, SUB_SOURCE);
    // With no pair found nothing is granted, yet the save, the refresh wait and the closing below
    // still run.
    if (countCard > 0) {
        engine::GameObject* from =
            giftGameOverElement.Get() ? giftGameOverElement.Get()->gameObject() : gameObject();
        ItemProp::Spawn(id, countCard, from, true);
        DataWrapperItem::AddItem(id, countCard, false);
    }
    if (auto* save = ManagerContainer::FindManager<DataController>()) save->SaveData(true);
    hasRewarded = true;
    PlaySfx(rewardClip);
    OnConfirmClaim();
    SetShown(gameOverUI, false);
}

void WishingTreePanel::OnConfirmClaim() {
    // A wait already pending is kept, so a later ad game does not push it back. timeReset is in
    // minutes: 30 sets the refresh 1800 seconds ahead.
    if (RefreshTime() == 0)
        engine::PlayerPrefs::SetInt(REFRESH_KEY,
                                    static_cast<int32_t>(Now() + static_cast<int64_t>(data.timeReset) * 60));
    if (!idQuest.empty() && !DataWrapperQuest::IsQuestCompleted(idQuest))
        if (QuestPanel* quests = QuestPanel::Instance()) quests->ForceCompleteQuest(idQuest);
    StartCoroutine(DelayClose());
}

engine::Routine WishingTreePanel::DelayClose() {
    co_await engine::WaitSeconds{CLOSE_DELAY};
    OnClickClose();
}

void WishingTreePanel::OnClickClose() {
    // The countdown stops with the panel; the next Show compares the stored time with the clock
    // and resets the period if it has passed.
    StopCoroutine(refresh_);
    refresh_ = {};
    PlaySfx(disappearClip);
    engine::WeakRef<WishingTreePanel> self(this);
    engine::GameObject* area = popup.Get();
    if (area == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    scale_ = ScaleOut(area, [self] {
        if (WishingTreePanel* panel = self.Get()) panel->gameObject()->SetActive(false);
    });
}

void WishingTreePanel::OnClickTut() {
    SetShown(popup, false);
    HandleTutPanel();
}

void WishingTreePanel::HandleTutPanel() {
    SetShown(tutPanel, true);
    SetShown(popup, false);
    if (engine::GameObject* old = animTut.Get()) engine::Object::Destroy(old);
    animTut = {};
    if (engine::GameObject* holder = tutPanel.Get(); holder != nullptr && !tutAnimationTemplate.empty()) {
        engine::GameObject* anim = engine::Engine::Current().Instantiate(tutAnimationTemplate.name, holder);
        if (anim != nullptr) {
            anim->transform().SetLocalScale(1);
            animTut = anim;
        }
    }
    // The close button appears only after a delay. The callback holds a weak copy, so it does
    // nothing if the button is gone by then.
    engine::WeakRef<engine::GameObject> button = closeTut;
    ManagerExtension::DelayInvoke(
        this,
        [button] {
            if (engine::GameObject* go = button.Get()) go->SetActive(true);
        },
        TUTORIAL_CLOSE_DELAY, true);
    // Marked as seen on opening, not on closing, so the next Show goes straight to the popup.
    DataWrapperWishingTree::SetHasShowTut(true);
}

// Undoes HandleTutPanel: the button is hidden again for the next opening's delay, the animation is
// destroyed and the popup returns.
void WishingTreePanel::CloseTut() {
    SetShown(closeTut, false);
    if (engine::GameObject* anim = animTut.Get()) engine::Object::Destroy(anim);
    animTut = {};
    SetShown(tutPanel, false);
    SetShown(popup, true);
}

} // namespace game
