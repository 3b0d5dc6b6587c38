// The remove-ads offer: its states, its countdowns and its buttons.
#include "liveops/panels/RemoveAdPanel.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/player/PlayerClassifyController.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/ads/AdsController.h"
#include "liveops/ads/RemoveAdController.h"
#include "liveops/panels/ShopPanel.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "ui/framework/UIHolder.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {
// Decides what the remove-ads offer shows each time it opens and what every button then leaves
// behind. ShowPanel activates the object and InitPanel blanks it through RefreshPanel, then picks
// one state method from the purchase check, firstShow and the stored end of the ad-free period. An
// earned reward writes a new end and goes through InitPanel again, so the panel switches state
// without closing. The state methods start the countdown coroutines, which the next RefreshPanel
// stops. Closing actions gather in onClosePopup and wait there while the gem shop replaces the
// offer, until RunOnClose drains them.
constexpr float DIMMED = 0.5f;

int32_t Now() {
    return TimeManager::UnixTimeNow();
}

// Division in C++ truncates towards zero, so negative stamps are shifted first to round down:
// 86399 is day 0, 86400 is day 1, and -1 gives (-1 - 86399) / 86400 = -1 instead of 0.
int64_t UtcDay(int64_t stamp) {
    return stamp >= 0 ? stamp / 86400 : (stamp - 86399) / 86400;
}

// Compares calendar days in UTC, not elapsed time: a stamp from 23:59 counts as a new day two
// minutes later. Without a stored stamp the default 0 means day 0, so the offer counts as not yet
// shown today.
bool NewDaySinceFirstShow() {
    return UtcDay(Now()) != UtcDay(engine::PlayerPrefs::GetInt(RemoveAdController::FIRST_SHOW_PANEL, 0));
}

// Two separate grounds end the ads: a segment above MAX_SEGMENT or a purchase. Without a
// classifier the segment is taken as 0.
bool AdsEnded() {
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    const int segment = classify != nullptr ? classify->GetPlayerClassifyLevel() : 0;
    return segment > RemoveAdController::MAX_SEGMENT || DataWrapperIAP::HasBoughtIAP();
}

void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}
void SetShown(const engine::WeakRef<engine::Text>& part, bool shown) {
    if (engine::Text* text = part.Get()) text->gameObject()->SetActive(shown);
}

void SetHolderAlpha(float alpha) {
    if (UIHolder* holder = UIHolder::Instance())
        if (engine::CanvasGroup* group = holder->canvasGroup.Get()) group->alpha = alpha;
}

// Relies on the template's child order, with the label as child 0 and the picture as child 1. Only
// the alpha of each colour changes, so tints survive, and a missing child or component is skipped.
void SetButtonState(engine::GameObject* button, bool enabled) {
    if (button == nullptr) return;
    if (auto* control = button->GetComponent<engine::Button>()) control->SetInteractable(enabled);
    const float alpha = enabled ? 1.0f : DIMMED;
    if (engine::GameObject* first = button->GetChild(0))
        if (auto* text = first->GetComponent<engine::Text>()) {
            engine::Color colour = text->color;
            colour.a = alpha;
            text->color = colour;
        }
    if (engine::GameObject* second = button->GetChild(1))
        if (auto* image = second->GetComponent<engine::Image>()) {
            engine::Color colour = image->color;
            colour.a = alpha;
            image->color = colour;
        }
}
} // namespace

std::string RemoveAdPanel::HoursText(int32_t seconds) {
    char buffer[32];
    // %g drops trailing zeros and keeps six significant digits, so whole hours carry no decimal
    // point while 6000 s reads "1.66667".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(seconds) / 3600.0);
    return buffer;
}

void RemoveAdPanel::Initialize() {
    SetShown(panelNoti, false);
    const auto* classify = ManagerContainer::FindManager<PlayerClassifyController>();
    // Without a classifier the condition keeps its default values. The two durations are copied
    // here and not read again by InitPanel, so they stay as they are for as long as this instance
    // lives.
    const AdsFullCondition condition =
        classify != nullptr ? classify->GetAdsFullCondition() : AdsFullCondition{};
    adsCooldown = condition.adsCooldown;
    timeRemoveAds = condition.timeRemoveAds;
    adsTimeStamp = engine::PlayerPrefs::GetInt(RemoveAdController::ADS_FULL_TIMESTAMP, 0);
    // Only a starting value: InitPanel works firstShow out again on every opening, from the
    // caller's flag and the day alone.
    firstShow =
        engine::PlayerPrefs::GetInt(RemoveAdController::REMOVE_SHOW_FIRST, 1) == 1 || NewDaySinceFirstShow();
}

void RemoveAdPanel::ShowPanel(std::function<void()> onClose, bool adsFullActive) {
    // Over the popup whose opening it stands before (a building's panel opens in the same tap): faded out
    // with the popup layer, that one would still take the offer's taps.
    gameObject()->SetAsLastSibling();
    // The object is already active when InitPanel starts a countdown coroutine on it.
    gameObject()->SetActive(true);
    InitPanel(adsFullActive);
    // Appended, not assigned: actions already waiting, such as those kept across a visit to the
    // gem shop, still run, in the order they were added.
    if (onClose) onClosePopup.push_back(std::move(onClose));
    ScaleIn(popup.Get());
}

void RemoveAdPanel::InitPanel(bool loadedAdsFull) {
    // Both conditions are needed. OnEarnReward passes false, so the refresh after a video can
    // never count as the day's first offer.
    firstShow = loadedAdsFull && NewDaySinceFirstShow();
    adsTimeStamp = engine::PlayerPrefs::GetInt(RemoveAdController::ADS_FULL_TIMESTAMP, 0);
    RefreshPanel();
    // The order of the tests matters. A purchase beats everything, and the day's first offer beats
    // a running ad-free period. START_REMOVE_AD holds the end of that period, not its start: with
    // an end of 10000 and a clock of 9000 the difference is -1000, so the period still runs. With
    // no stored value the end is 0 and the offer is suggested.
    if (AdsEnded())
        RemovedAd();
    else if (!firstShow && static_cast<int64_t>(Now()) -
                                   engine::PlayerPrefs::GetInt(RemoveAdController::START_REMOVE_AD, 0) <=
                               0)
        RemoveToday();
    else
        SuggestRemoveAd();
}

// Leaves a blank panel with only the close button on. The state methods mostly just switch parts
// on, so a part added to one state has to be hidden here too or it would linger into the next.
void RemoveAdPanel::RefreshPanel() {
    // A state's countdown belongs to it alone.
    StopAllCoroutines();
    SetShown(btnClose, true);
    for (const auto* part :
         {&status, &showAds, &btnBuyIAP, &btnWatchAd, &btnConfirm, &countdown, &cooldownAdFull, &panelNoti})
        SetShown(*part, false);
    for (const auto* text : {&suggestText, &removedText, &removeTodayText})
        SetShown(*text, false);
}

void RemoveAdPanel::RemovedAd() {
    // The confirm button takes the place of the close button in this state, so leaving goes
    // through OnClickConfirm and never meets the notice.
    SetShown(btnClose, false);
    SetShown(status, true);
    SetShown(removedText, true);
    SetShown(btnConfirm, true);
}

void RemoveAdPanel::RemoveToday() {
    SetShown(btnClose, true);
    SetShown(status, true);
    SetShown(removeTodayText, true);
    // The hours written here are the full length of a period, timeRemoveAds; the time still left
    // is shown by the countdown.
    if (engine::Text* text = removeTodayText.Get())
        text->text = GameUtils::GetTranslateText("Remove Today Text", {HoursText(timeRemoveAds)});
    SetShown(btnBuyIAP, true);
    SetShown(countdown, true);
    StartCoroutine(CountdownTimeEnd());
}

void RemoveAdPanel::SuggestRemoveAd() {
    SetShown(btnClose, true);
    SetShown(status, false);
    // Uses the same condition as OnClickClose, so this hint appears exactly when closing would
    // bring up the notice first.
    SetShown(showAds, firstShow && !DataWrapperIAP::HasBoughtIAP());
    FirebaseServiceController::LogRemoveAdsFull("show_popup", firstShow);
    SetShown(suggestText, true);
    if (engine::Text* text = textWatchAds.Get()) {
        std::string label = GameUtils::GetTranslateText("Remove ads for");
        label.append(" ").append(HoursText(timeRemoveAds)).append(" h");
        text->text = label;
    }
    SetShown(btnBuyIAP, true);
    SetShown(btnWatchAd, true);
    AdsController* ads = AdsController::Instance();
    // Readiness is checked once per opening. The offer is logged as shown only when a video can
    // really be watched; otherwise the button stays visible but dimmed.
    if (ads != nullptr && ads->IsRewardVideoAdsReady()) {
        EnableButton(btnWatchAd.Get());
        FirebaseServiceController::LogAdsShow(ADS_SOURCE);
    } else {
        DisableButton(btnWatchAd.Get());
    }
    SetShown(cooldownAdFull, true);
    StartCoroutine(CountdownAdFullCD());
}

void RemoveAdPanel::EnableButton(engine::GameObject* button) {
    SetButtonState(button, true);
}

void RemoveAdPanel::DisableButton(engine::GameObject* button) {
    SetButtonState(button, false);
}

engine::Routine RemoveAdPanel::CountdownAdFullCD() {
    while (true) {
        // Seconds until the cooldown since the stored stamp has passed, never below 0: a cooldown
        // of 60, a stamp of 1000 and a clock of 1045 leave 15. The sum is made in 64 bits so that
        // stamp plus cooldown cannot overflow.
        const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(adsCooldown) + adsTimeStamp -
                                                      static_cast<int64_t>(Now()));
        if (engine::Text* text = cooldownText.Get()) {
            std::string line = GameUtils::GetTranslateText("Show ad full in");
            line.append(" ")
                .append(std::to_string(left))
                .append(" ")
                .append(GameUtils::GetTranslateText("Seconds"));
            text->text = line;
        }
        co_await engine::WaitSecondsRealtime{1};
        // Tests the value computed before the wait, so 0 is written and stays for a second before
        // the routine ends. The finished line remains on screen.
        if (left <= 0) co_return;
    }
}

engine::Routine RemoveAdPanel::CountdownTimeEnd() {
    // Despite its key's name this is the moment the period ends, as OnEarnReward writes it. It is
    // read once, so a later change needs a new InitPanel to show.
    const int32_t end = engine::PlayerPrefs::GetInt(RemoveAdController::START_REMOVE_AD, 0);
    while (true) {
        const int64_t left = static_cast<int64_t>(end) - Now();
        if (engine::Text* text = countDownText.Get())
            text->text = Utils::FormatTimeSecond(static_cast<int>(left));
        co_await engine::WaitSecondsRealtime{1};
        if (left <= 0) break;
    }
    // Only the countdown line is swapped when the period runs out; the rest of the Removed-today
    // state stays until the panel is set up again.
    SetShown(countdown, false);
    SetShown(cooldownAdFull, true);
    // The line just shown tells its own time: without its count it would stand empty.
    StartCoroutine(CountdownAdFullCD());
}

void RemoveAdPanel::OnClickWatchAds() {
    // Blocks a second tap while the video is being started. The alpha is left alone here; only a
    // failed start dims the button as well.
    if (engine::GameObject* button = btnWatchAd.Get())
        if (auto* control = button->GetComponent<engine::Button>()) control->SetInteractable(false);
    FirebaseServiceController::LogAdsClick(ADS_SOURCE);
    // The callbacks may come after the panel has been destroyed, so they hold a weak reference and
    // do nothing once it is gone.
    engine::WeakRef<RemoveAdPanel> self(this);
    AdsController* ads = AdsController::Instance();
    const bool started = ads != nullptr && ads->ShowVideoReward(
                                               [self] {
                                                   if (RemoveAdPanel* panel = self.Get())
                                                       panel->OnEarnReward();
                                               },
                                               [self] {
                                                   if (RemoveAdPanel* panel = self.Get())
                                                       panel->OnUserCloseAds();
                                               },
                                               Lifetime());
    // The video went between the opening and the tap: the button is shown as it now is, not left dead.
    if (!started) DisableButton(btnWatchAd.Get());
}

void RemoveAdPanel::OnEarnReward() {
    FirebaseServiceController::LogAdsView(ADS_SOURCE);
    if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(ADS_SOURCE);
    if (AdsController* ads = AdsController::Instance()) ads->OnWatchAdsCompleted(ADS_SOURCE);
    // Has to be stored before InitPanel below, which reads it to choose the state. At a clock of
    // 100000 with 7200 s of reward it stores 107200.
    engine::PlayerPrefs::SetInt(RemoveAdController::START_REMOVE_AD, Now() + timeRemoveAds);
    FirebaseServiceController::LogRemoveAdsFull("viewadsreward", firstShow);
    // Earning the reward uses up the day's first offer, so later openings today do not count as
    // first. The event above is logged before the flag is cleared and so carries its original
    // value.
    if (firstShow) engine::PlayerPrefs::SetInt(RemoveAdController::FIRST_SHOW_PANEL, Now());
    firstShow = false;
    InitPanel(false);
    // The HUD's badge follows once the body is back.
    if (engine::GameObject* body = popup.Get())
        ScaleIn(body).OnComplete([] { RemoveAdController::ShowBtn(); });
    else
        RemoveAdController::ShowBtn();
}

void RemoveAdPanel::OnUserCloseAds() {
    FirebaseServiceController::LogAdRemoveAdFull(std::to_string(DataWrapperInfo::Level()));
}

void RemoveAdPanel::OnClickBuyIAP() {
    ShopPanel* shop = ShopPanel::Instance();
    if (shop == nullptr) {
        // Without the shop the offer would vanish and its closing actions would never run.
        engine::Log::Error("RemoveAdPanel: the gem shop is not available; the offer stays open");
        return;
    }
    // The closing actions are deliberately not run here: the offer is only set aside and comes
    // back when the shop closes.
    if (engine::GameObject* body = popup.Get()) ScaleOut(body, {});
    SetHolderAlpha(1);
    gameObject()->SetActive(false);
    engine::WeakRef<RemoveAdPanel> self(this);
    shop->Show([self] {
        RemoveAdPanel* panel = self.Get();
        if (panel == nullptr) return;
        // Back from the shop, the popup layer is faded out again and an action is queued to
        // restore it when the offer finally closes. ShowPanel gets an empty callback because the
        // original actions are still waiting in onClosePopup. It also works the state out afresh,
        // so a purchase made in the shop now leads to Removed.
        SetHolderAlpha(0);
        panel->onClosePopup.emplace_back([] { SetHolderAlpha(1); });
        panel->ShowPanel({}, true);
    });
}

void RemoveAdPanel::OnClickConfirm() {
    engine::PlayerPrefs::SetInt(RemoveAdController::REMOVE_SHOW_FIRST, 0);
    // Logged before firstShow is cleared below, so the event tells whether this was the day's
    // first offer.
    FirebaseServiceController::LogRemoveAdsFull("adsfull_buyIAP", firstShow);
    if (firstShow) {
        firstShow = false;
        engine::PlayerPrefs::SetInt(RemoveAdController::FIRST_SHOW_PANEL, Now());
    }
    engine::WeakRef<RemoveAdPanel> self(this);
    // The closing actions run from the callback of CloseWith, while OnClickClose runs them before
    // it starts its ScaleOut.
    CloseWith(popup.Get(), [self] {
        if (RemoveAdPanel* panel = self.Get()) panel->RunOnClose();
    });
}

void RemoveAdPanel::OnClickClose() {
    const bool bought = DataWrapperIAP::HasBoughtIAP();
    // Nothing is recorded on this path: the offer stays open behind the notice and firstShow stays
    // set, so backing out of the notice and closing again brings it up once more.
    if (firstShow && !bought) {
        SetShown(panelNoti, true);
        ScaleIn(popupNoti.Get());
        return;
    }
    // Reached with firstShow still set only when a purchase has been made, since the branch above
    // takes the other case.
    if (firstShow) {
        firstShow = false;
        engine::PlayerPrefs::SetInt(RemoveAdController::FIRST_SHOW_PANEL, Now());
    }
    engine::PlayerPrefs::SetInt(RemoveAdController::REMOVE_SHOW_FIRST, 0);
    RunOnClose();
    engine::WeakRef<RemoveAdPanel> self(this);
    ScaleOut(popup.Get(), [self] {
        if (RemoveAdPanel* panel = self.Get()) {
            // Stops the countdowns and clears the parts only in the callback, so the panel keeps
            // its content while it shrinks.
            panel->RefreshPanel();
            panel->gameObject()->SetActive(false);
        }
    });
}

void RemoveAdPanel::OnClickCloseNoti() {
    CloseNotice({});
}

void RemoveAdPanel::OnClickOkNoti() {
    // Copied because firstShow is cleared below, while the ad's callback may run later and has to
    // log the value at the tap.
    const bool first = firstShow;
    if (AdsController* ads = AdsController::Instance())
        ads->ShowInterstitial(
            [first] {
                FirebaseServiceController::LogAdsFullShow(ADS_SOURCE);
                FirebaseServiceController::LogRemoveAdsFull("adsfull_viewadsfull", first);
                FirebaseServiceController::LogFirstAdsFull("has_fillrate");
            },
            [] { FirebaseServiceController::LogFirstAdsFull("no_fillrate"); });
    else
        FirebaseServiceController::LogFirstAdsFull("no_fillrate");
    // Must be cleared before OnClickClose is called from the callback below; otherwise that call
    // would open the notice again instead of closing the offer.
    firstShow = false;
    engine::PlayerPrefs::SetInt(RemoveAdController::FIRST_SHOW_PANEL, Now());
    engine::PlayerPrefs::SetInt(RemoveAdController::REMOVE_SHOW_FIRST, 0);
    engine::WeakRef<RemoveAdPanel> self(this);
    CloseNotice([self] {
        if (RemoveAdPanel* panel = self.Get()) panel->OnClickClose();
    });
}

void RemoveAdPanel::CloseNotice(std::function<void()> then) {
    engine::WeakRef<engine::GameObject> notice = panelNoti;
    // Holds the notice weakly and owns the follow-up, so it needs nothing from the panel itself.
    // The notice is hidden before the follow-up runs, and an empty follow-up is allowed.
    auto hide = [notice, then = std::move(then)] {
        if (engine::GameObject* go = notice.Get()) go->SetActive(false);
        if (then) then();
    };
    ScaleOut(popupNoti.Get(), std::move(hide));
}

void RemoveAdPanel::RunOnClose() {
    // The actions run once, whichever way the panel closes.
    auto actions = std::move(onClosePopup);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Since the loop
    // works on the local list, an action that opens the panel again can queue new actions without
    // disturbing the loop or having them run now.
    onClosePopup.clear();
    for (const auto& action : actions)
        if (action) action();
}

} // namespace game
