// The piggy bank's offer popup.
#include "liveops/piggy/PiggyPanel.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerExtension.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperPiggy.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "platform/FirebaseServiceController.h"

#include <algorithm>
#include <string>
#include <utility>

namespace game {

namespace {
// Fills and runs the offer popup. Show keeps the buy action and the life time, then InitPanel
// reads the target and sets the widgets for a full or a still filling piggy. A full piggy with a
// life time also gets a countdown routine, which closes the popup at its end. While the tutorial
// mark is unset, HandleTutPanel puts the captioned tutorial in the popup's place and CloseTut
// brings the popup back. A purchase goes from OnCompletePurchase, deferred, to
// CompletePurchaseNow, which runs the kept action.
void SetShown(const engine::WeakRef<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}
void SetText(const engine::WeakRef<engine::Text>& label, std::string text) {
    if (engine::Text* live = label.Get()) live->text = std::move(text);
}
} // namespace

void PiggyPanel::Initialize() {
    for (const auto& caption : texts)
        SetShown(caption, false);
    SetShown(tutPanel, false);
    SetShown(closeTut, false);
    SetShown(countdown, false);
}

void PiggyPanel::Show(int32_t currentProgress, int32_t saleRate, std::function<void()> onBuyPack,
                      int32_t life) {
    gameObject()->SetActive(true);
    onCompletePurchase = std::move(onBuyPack);
    // Has to be set before InitPanel, which reads it to decide whether a countdown runs.
    lifeTime = life;
    InitPanel(currentProgress, saleRate);
    ScaleIn(popup.Get());
}

void PiggyPanel::InitPanel(int32_t currentProgress, int32_t saleRate) {
    target = DataWrapperPiggy::GetPiggyTarget();
    const bool full = currentProgress >= target;
    SetShown(saleIcon, full);
    SetShown(gemIcon, full);
    if (DataWrapperPiggy::HasShowTut())
        SetShown(popup, true);
    else
        HandleTutPanel();
    SetText(gemRewardText, std::to_string(target));
    SetText(saleText, std::to_string(saleRate).append("% ").append(GameUtils::GetTranslateText("Value")));
    SetText(desText, GameUtils::GetTranslateText("text_des_piggy_1", {std::to_string(saleRate)}));
    SetText(progressText, full
                              ? GameUtils::GetTranslateText("Max")
                              : std::to_string(currentProgress).append(" / ").append(std::to_string(target)));
    // A countdown from an earlier opening would otherwise go on beside the new one, and both would
    // write the label and close the popup.
    countdown_.Stop();
    if (!full || lifeTime <= 0) {
        SetShown(countdown, false);
    } else {
        SetShown(countdown, true);
        countdown_ = StartCoroutine(CountdownTimeEnd());
    }
    // The slider takes a fraction: 150 of 600 gives 0.25. A target of 0 gives an empty bar instead
    // of a division by zero.
    if (engine::Slider* bar = progressBar.Get())
        bar->SetValue(target > 0 ? static_cast<float>(currentProgress) / static_cast<float>(target) : 0.0f);
    SetShown(enableBtn, full);
    SetShown(disableBtn, !full);
}

engine::Routine PiggyPanel::CountdownTimeEnd() {
    const int32_t full = DataWrapperPiggy::GetPiggyFullTimeStamp();
    while (true) {
        // Widened to 64 bits before adding, so a timestamp plus a long life time cannot overflow.
        // Filled at 1000 with a life of 600, at time 1500 there are 100 seconds left.
        const int64_t left = static_cast<int64_t>(full) + lifeTime - TimeManager::UnixTimeNow();
        SetText(countdownTime, Utils::FormatTimeSingle(static_cast<int>(std::max<int64_t>(left, 0))));
        co_await engine::WaitSecondsRealtime{1.0f};
        // Tests the value taken before the wait, so the label shows zero for about a second before
        // the popup closes.
        if (left <= 0) {
            OnClickClose();
            co_return;
        }
    }
}

void PiggyPanel::OnCompletePurchase() {
    // On the surviving holder: a panel closed before the store answered still empties the piggy it sold.
    engine::WeakRef<PiggyPanel> weak(this);
    ManagerExtension::DelayInvoke(
        nullptr,
        [weak] {
            if (PiggyPanel* live = weak.Get()) live->CompletePurchaseNow();
        },
        0);
}

void PiggyPanel::CompletePurchaseNow() {
    // Taken before it runs: the action may open the panel again and give it a new one.
    std::function<void()> action = std::move(onCompletePurchase);
    // A moved-from std::function has an unspecified value, so it is cleared by hand; a second
    // completion then finds no action to run.
    onCompletePurchase = nullptr;
    if (action) action();
    FirebaseServiceController::TrackBuyPiggyBank(DataWrapperInfo::Level());
    if (gameObject()->activeSelf()) OnClickClose();
}

void PiggyPanel::OnClickClose() {
    countdown_.Stop();
    CloseWith(popup.Get());
}

void PiggyPanel::OnClickTut() {
    HandleTutPanel();
}

void PiggyPanel::HandleTutPanel() {
    SetShown(tutPanel, true);
    SetShown(popup, false);
    // A replay from OnClickTut drops the former animation first, so repeated taps do not stack
    // copies under the panel.
    if (engine::GameObject* old = animTut.Get()) engine::Object::Destroy(old);
    animTut = {};
    if (engine::GameObject* panel = tutPanel.Get(); panel != nullptr && !tutAnimTemplate.empty()) {
        if (engine::GameObject* made = engine::Engine::Current().Instantiate(tutAnimTemplate.name, panel)) {
            made->transform().SetLocalScale(1);
            made->SetActive(true);
            animTut = made;
        }
    }
    for (const auto& caption : texts)
        SetShown(caption, false);
    SetShown(closeTut, false);
    // The captions were just hidden; a routine left from an earlier run would show them again at
    // the wrong times.
    tutorial_.Stop();
    tutorial_ = StartCoroutine(ShowCaptions());
    // Marked when the tutorial opens, not when it is closed, so one cut short does not open by
    // itself next time.
    DataWrapperPiggy::SetHasShowTut(true);
}

engine::Routine PiggyPanel::ShowCaptions() {
    // The captions by the time they appear, then the close button.
    std::array<std::size_t, 5> order{0, 1, 4, 2, 3};
    // Seconds already waited. The delays count from the opening, so each wait is only the
    // difference: the captions come at 0, 0.2, 0.2, 0.4 and 0.6, and the close button 0.6 later at
    // 1.2. The order must follow rising delays, or a caption would come late.
    float elapsed = 0;
    co_await engine::NextFrame{};
    for (std::size_t index : order) {
        const float at = CAPTION_DELAYS[index];
        if (at > elapsed) {
            co_await engine::WaitSecondsRealtime{at - elapsed};
            elapsed = at;
        }
        SetShown(texts[index], true);
    }
    co_await engine::WaitSecondsRealtime{CLOSE_TUT_DELAY - elapsed};
    SetShown(closeTut, true);
}

void PiggyPanel::CloseTut() {
    SetShown(closeTut, false);
    if (engine::GameObject* anim = animTut.Get()) engine::Object::Destroy(anim);
    animTut = {};
    SetShown(tutPanel, false);
    SetShown(popup, true);
}

} // namespace game
