// The rewarded-ads ladder: the day's row, its refresh, the claims by video or after the purchase.
#include "liveops/relax/AdsRelaxPanel.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/DataController.h"
#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/base/TimeUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Time.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "liveops/ads/AdsController.h"
#include "liveops/relax/AdRewardPanel.h"
#include "liveops/relax/AdsRelaxElement.h"
#include "platform/FirebaseServiceController.h"
#include "platform/PlayerSegment.h"
#include "platform/VornController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Keeps the day's progress in PlayerPrefs and paints the row from it. InitPanel reads the count
// and bought flag, marks the claimed steps, opens the next one and restarts the countdown and
// scroll. The watch button and a step's tap both lead to Claim, which grants at once in the bought
// state and otherwise waits for the video. Grant raises and saves the count, and the reward
// popup's close calls InitPanel again. StartDayIfNew has to run before Show, because InitPanel
// does not check the date.
int64_t Now() {
    return TimeManager::UnixTimeNow();
}

void SetShown(engine::GameObject* part, bool shown) {
    if (part != nullptr) part->SetActive(shown);
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic == nullptr) return;
    engine::Color colour = graphic->color;
    colour.a = alpha;
    graphic->color = colour;
}

// Relies on the button's child order: the text is child 0 and the image child 1. A disabled button
// shows both at half alpha.
void SetLook(engine::Button* button, bool enabled) {
    if (button == nullptr) return;
    button->SetInteractable(enabled);
    const float alpha = enabled ? 1.0f : 0.5f;
    engine::GameObject* go = button->gameObject();
    if (engine::GameObject* first = go->GetChild(0)) SetAlpha(first->GetComponent<engine::Text>(), alpha);
    if (engine::GameObject* second = go->GetChild(1)) SetAlpha(second->GetComponent<engine::Image>(), alpha);
}

int Segment() {
    const PlayerSegment* segment = PlayerSegment::Slot().Get();
    return segment != nullptr ? segment->GetPlayerClassifyLevel() : 0;
}

} // namespace

int AdsRelaxPanel::Count() {
    return engine::PlayerPrefs::GetInt(COUNT_KEY, 0);
}

bool AdsRelaxPanel::Bought() {
    return engine::PlayerPrefs::GetInt(BOUGHT_KEY, 0) == 1;
}

bool AdsRelaxPanel::IsNewDay() {
    // A missing stamp reads as 0, a date long past, so the first run counts as a new day. The test
    // is for a different date, not a later one, so a clock set back also starts a day.
    const int64_t stamp = engine::PlayerPrefs::GetInt(DAY_KEY, 0);
    return engine::TimeUtil::DateKey(stamp) != engine::TimeUtil::DateKey(Now());
}

void AdsRelaxPanel::StartDayIfNew() {
    if (!IsNewDay()) return;
    engine::PlayerPrefs::SetInt(COUNT_KEY, 0);
    engine::PlayerPrefs::SetInt(DAY_KEY, static_cast<int32_t>(Now()));
    engine::PlayerPrefs::SetInt(BOUGHT_KEY, 0);
}

void AdsRelaxPanel::MarkBought() {
    engine::PlayerPrefs::SetInt(BOUGHT_KEY, 1);
}

float AdsRelaxPanel::FillFor(int count) {
    // Count 0 gives 0.0037 and 10 gives 10 * 0.05229474 + 0.0037 = 0.5266. From 19 on the bar is
    // simply full, since the formula would reach 1.0496 at 20.
    if (count >= STEPS - 1) return 1.0f;
    return static_cast<float>(count) * FILL_STEP + FILL_START;
}

float AdsRelaxPanel::MarkerXFor(float fill) {
    // The fill 0.5266 for ten claims puts the marker at (0.5266 - 0.005) * 4825.177, about 2517.
    return (fill - MARKER_OFFSET) * MARKER_SPAN;
}

void AdsRelaxPanel::EnableButton(engine::Button* button) {
    SetLook(button, true);
}

void AdsRelaxPanel::DisableButton(engine::Button* button) {
    SetLook(button, false);
}

void AdsRelaxPanel::Initialize() {
    data.clear();
    // Without a setting the list stays empty, and Claim's size check then refuses every claim.
    if (auto config = FirebaseServiceController::GetAdsRelaxConfig()) data = config->config;
    if (static_cast<int>(data.size()) < STEPS)
        engine::Log::Error("ads ladder: the setting lists " + std::to_string(data.size()) +
                           " rewards for the row's 20; the steps past them claim nothing");
    for (std::size_t i = 0; i < data.size() && i < elements.size(); ++i)
        if (AdsRelaxElement* step = elements[i].Get()) step->InitData(data[i]);
}

void AdsRelaxPanel::Show() {
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    InitPanel();
    scale_.Kill();
    scale_ = ScaleIn(popup.Get());
}

void AdsRelaxPanel::InitPanel() {
    // The count serves as an index into the row, so it is held to 0..20; a stored 25 paints as a
    // finished row.
    adsWatchedCount = std::clamp(Count(), 0, STEPS);
    hasBoughtIAP = Bought();
    // With a count of 3, steps 0 to 2 get the claimed marks and SetNext opens step 3 below. The
    // reset comes first because Init would undo SetNext.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (AdsRelaxElement* step = elements[i].Get()) step->Init(static_cast<int>(i) < adsWatchedCount);
    engine::Button* watch = watchAdsBtn.Get();
    if (hasBoughtIAP) {
        SetShown(watch != nullptr ? watch->gameObject() : nullptr, false);
        SetShown(btnBuy.Get(), false);
        SetShown(descriptionText.Get(), false);
    } else if (adsWatchedCount > STEPS - 1) {
        DisableButton(watch);
    } else if (AdsController* ads = AdsController::Instance();
               ads != nullptr && ads->IsRewardVideoAdsReady()) {
        EnableButton(watch);
        FirebaseServiceController::LogAdsShow(PLACEMENT);
    } else {
        DisableButton(watch);
    }
    if (adsWatchedCount < STEPS && static_cast<std::size_t>(adsWatchedCount) < elements.size())
        if (AdsRelaxElement* next = elements[static_cast<std::size_t>(adsWatchedCount)].Get())
            next->SetNext();
    // Hidden at 0 claims and from 19 on, where the bar is full and the marker is no longer moved.
    SetShown(marker.Get(), adsWatchedCount >= 1 && adsWatchedCount <= STEPS - 2);
    if (engine::Text* label = countText.Get())
        label->text = std::to_string(adsWatchedCount).append("/").append(std::to_string(STEPS));
    const float fill = FillFor(adsWatchedCount);
    if (engine::Image* bar = progressBar.Get()) bar->SetFillAmount(fill);
    if (adsWatchedCount < STEPS - 1)
        if (engine::GameObject* riding = marker.Get())
            engine::RectTransform::Of(riding).SetAnchoredPosition({MarkerXFor(fill), MARKER_Y});
    // One countdown and one scroll at a time: a refresh restarts both.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
    StopCoroutine(scroll_);
    scroll_ = StartCoroutine(ScrollToNewest());
}

engine::Routine AdsRelaxPanel::CountDown() {
    while (true) {
        const int64_t now = Now();
        // Worked out anew from the clock on each pass, so late wake-ups add no drift: 3725 seconds
        // left read 01h 02m 05s. Only the label changes; this loop does not restart the row at
        // midnight.
        const int64_t span = engine::TimeUtil::NextUtcMidnight(now) - now;
        if (engine::Text* label = countDownText.Get())
            label->text = engine::DotNetFormat::Format(
                "{0:D2}h {1:D2}m {2:D2}s", {static_cast<int>(span / 3600), static_cast<int>(span / 60 % 60),
                                            static_cast<int>(span % 60)});
        co_await engine::WaitSecondsRealtime{1};
    }
}

engine::Routine AdsRelaxPanel::ScrollToNewest() {
    co_await engine::WaitSeconds{SCROLL_DELAY};
    // Six claims aim at 6 / 15 = 0.4 of the scroll range; from 15 claims on the target is its end.
    const float target = std::clamp(static_cast<float>(adsWatchedCount) / SCROLL_STEPS, 0.0f, 1.0f);
    while (engine::ScrollRect* row = items.Get()) {
        const float at = row->horizontalNormalizedPosition();
        if (std::abs(at - target) <= SCROLL_CLOSE) {
            row->SetHorizontalNormalizedPosition(target);
            co_return;
        }
        // The frame time itself is the step, so the full range takes one second of game time; min
        // and max keep the last step from passing the target.
        const float step = static_cast<float>(engine::Time::deltaTime());
        row->SetHorizontalNormalizedPosition(at < target ? std::min(target, at + step)
                                                         : std::max(target, at - step));
        co_await engine::WaitFrames{1};
    }
}

void AdsRelaxPanel::OnClickWatchAds() {
    Claim();
}

void AdsRelaxPanel::OnClickStep(int index) {
    if (!hasBoughtIAP || index != adsWatchedCount) return;
    Claim();
}

void AdsRelaxPanel::Claim() {
    const int c = adsWatchedCount;
    // At 20 claims, or past the setting's rewards, nothing is left to claim; a video under way claims first.
    if (c >= STEPS || c >= static_cast<int>(data.size()) || adPending_) return;
    // A copy, since the video's callback may run after the panel and its list are gone.
    const CountObject reward = data[static_cast<std::size_t>(c)];
    if (hasBoughtIAP) {
        if (static_cast<std::size_t>(c) < elements.size())
            if (AdsRelaxElement* step = elements[static_cast<std::size_t>(c)].Get())
                if (step->btn.Get() != nullptr) step->btn.Get()->SetInteractable(false);
        sourceSub = "IAP";
        Grant(c, reward);
        return;
    }
    sourceSub = "Ads";
    FirebaseServiceController::LogAdsClick(PLACEMENT);
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) return;
    engine::WeakRef<AdsRelaxPanel> self(this);
    // While this flag is true Claim refuses another start. The first callback clears it and grants
    // the step; the second only clears it.
    adPending_ = ads->ShowVideoReward(
        [self, c, reward] {
            FirebaseServiceController::LogAdsView(PLACEMENT);
            if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(PLACEMENT);
            if (AdsController* controller = AdsController::Instance())
                controller->OnWatchAdsCompleted(PLACEMENT);
            AdsRelaxPanel* panel = self.Get();
            if (panel == nullptr) {
                // The ladder went with its scene while the video played: the paid step is still the player's.
                if (AdsRelaxPanel::Count() == c) {
                    DataWrapperItem::AddItem(reward.id, reward.count, false);
                    engine::PlayerPrefs::SetInt(COUNT_KEY, c + 1);
                    if (auto* save = ManagerContainer::FindManager<DataController>()) save->SaveData(true);
                }
                return;
            }
            panel->adPending_ = false;
            panel->Grant(c, reward);
            FirebaseServiceController::LogAdsRelax(c + 1, DataWrapperInfo::Level(), Segment());
        },
        [self] {
            if (AdsRelaxPanel* panel = self.Get()) panel->adPending_ = false;
        },
        {});
}

// Claim must set sourceSub beforehand, as it labels the logged earning. The member count moves
// with the stored one, so a further claim takes the next step, not c again. The repaint waits for
// the popup's close, or comes at once without a popup.
void AdsRelaxPanel::Grant(int c, const CountObject& reward) {
    GameUtils::LogCurrencyEarn(reward.id, EARN_SOURCE, reward.count, sourceSub);
    // The reward and the count go into one save before the popup opens: a stop before its close keeps the
    // reward, once.
    DataWrapperItem::AddItem(reward.id, reward.count, false);
    adsWatchedCount = c + 1;
    engine::PlayerPrefs::SetInt(COUNT_KEY, c + 1);
    if (auto* save = ManagerContainer::FindManager<DataController>()) save->SaveData(true);
    engine::WeakRef<AdsRelaxPanel> self(this);
    if (AdRewardPanel* popupReward = AdRewardPanel::Instance())
        popupReward->Show(reward, [self] {
            if (AdsRelaxPanel* panel = self.Get()) panel->InitPanel();
        });
    else
        InitPanel();
}

void AdsRelaxPanel::OnClickBuyWatchFull() {
    // Stored before the wait, so the purchase lasts even if the panel goes away within the 0.1
    // seconds.
    MarkBought();
    StartCoroutine(DelayBought());
}

engine::Routine AdsRelaxPanel::DelayBought() {
    co_await engine::WaitSeconds{BOUGHT_DELAY};
    ShowBought();
}

// Switches to the bought state in place, without InitPanel, so the countdown and scroll run on
// undisturbed.
void AdsRelaxPanel::ShowBought() {
    MarkBought();
    if (engine::Button* watch = watchAdsBtn.Get()) watch->gameObject()->SetActive(false);
    SetShown(btnBuy.Get(), false);
    SetShown(descriptionText.Get(), false);
    if (adsWatchedCount < STEPS && static_cast<std::size_t>(adsWatchedCount) < elements.size())
        if (AdsRelaxElement* next = elements[static_cast<std::size_t>(adsWatchedCount)].Get())
            next->SetNext();
    hasBoughtIAP = true;
}

void AdsRelaxPanel::OnClickClose() {
    // Ends an opening animation still running, so that two tweens do not drive the popup's scale
    // together.
    scale_.Kill();
    engine::WeakRef<AdsRelaxPanel> self(this);
    engine::GameObject* body = popup.Get();
    if (body == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    // The panel stays active until the shrink has finished, so the animation can be seen.
    scale_ = ScaleOut(body, [self] {
        if (AdsRelaxPanel* panel = self.Get()) panel->gameObject()->SetActive(false);
    });
}

} // namespace game
