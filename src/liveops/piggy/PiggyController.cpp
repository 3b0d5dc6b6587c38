// The piggy bank's icon: unlocking, filling, the full state, the life countdown and the emptying.
#include "liveops/piggy/PiggyController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "core/utils/Utils.h"
#include "data/accessors/offers/DataWrapperPiggy.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/save/DataController.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/serial/JsonRecord.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/Camera.h"
#include "liveops/piggy/PiggyPanel.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/ItemProp.h"
#include "world/camera/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
// Runs the piggy bank icon through a cycle: locked, filling, full, emptied, hidden for a cooldown
// and back. UnlockCheck picks the entry point from the setting, the completed quests and the
// stored hide stamp, and each subscription is opened only for the stage that needs it. Spending
// messages reach Fill, which stores progress first and then lets the label and bar count up to it.
// isPiggyMax therefore differs from the stored HasPiggyMax: it turns true when the display goes
// over to the full state. ResetPiggy ends the cycle and leads back to ReturnStep.
constexpr float PULSE_SCALE = 1.1f;
constexpr double PULSE_HALF = 0.5;
constexpr float BUMP_SCALE = 1.2f;
constexpr double BUMP_HALF = 0.2;

int32_t Now() {
    return TimeManager::UnixTimeNow();
}

// The icon grows to `scale` and comes back, each half taking `half` seconds of real time.
void Pulse(engine::GameObject* icon, float scale, double half) {
    if (icon == nullptr) return;
    engine::Transform& t = icon->transform();
    // The way back starts from the first tween's callback, by when the icon may be gone, hence the
    // weak reference.
    engine::WeakRef<engine::GameObject> weak(icon);
    engine::Tweens::Scale(t, scale, half).SetClock(engine::TweenClock::Real).OnComplete([weak, half] {
        if (engine::GameObject* live = weak.Get())
            engine::Tweens::Scale(live->transform(), 1.0f, half).SetClock(engine::TweenClock::Real);
    });
}

std::string ProgressLine(int32_t shown, int32_t target) {
    return std::to_string(shown).append("/").append(std::to_string(target));
}

// The setting as it reads; none (logged) when the text is missing or is no setting.
std::optional<PiggyBankData> ReadSetting() {
    const std::optional<std::string> text = FirebaseServiceController::GetPiggyBankData();
    if (!text) {
        engine::Log::Error("The piggy bank has no setting: \"piggy_bank\" is missing; it stays locked");
        return std::nullopt;
    }
    std::string error;
    auto parsed = engine::JsonRecord::FromJson<PiggyBankData>(*text, &error);
    if (!parsed) engine::Log::Error("The piggy bank's setting \"piggy_bank\" does not read: " + error);
    return parsed;
}
} // namespace

int32_t PiggyController::CalculateReward(float rate, int32_t count) {
    // Written as a negated comparison so that a NaN rate is caught too; a plain test for 0 or less
    // would let it through.
    if (!(rate > 0)) {
        // A rate of 0 would make every spending an endless fill; the spending still gives its least.
        engine::Log::Error("The piggy bank's rate is not above 0: a spending adds 1");
        return 1;
    }
    // With a rate of 10, spending 25 gives 2.5 and rounds to 2, 35 gives 3.5 and rounds to 4, and
    // 3 gives 0.3, which the minimum below lifts to 1.
    const float q = static_cast<float>(count) / rate;
    // The default rounding mode rounds halves to the even neighbour.
    const float n = std::nearbyint(q);
    // The cap comes before the cast because converting a float outside the int32 range is
    // undefined behaviour. An infinite quotient from a tiny rate ends here as well.
    if (n > static_cast<float>(std::numeric_limits<int32_t>::max() / 2))
        return std::numeric_limits<int32_t>::max() / 2;
    const auto whole = static_cast<int32_t>(n);
    return whole > 1 ? whole : 1;
}

int32_t PiggyController::CalculateReward(const std::string& currencySpend, int32_t count) const {
    // Everything other than GEM takes the energy rate; Fill lets only GEM and ENERGY through.
    return CalculateReward(currencySpend == GEM ? dataConfig.gemRate : dataConfig.energyRate, count);
}

bool PiggyController::IsShown() const {
    const engine::GameObject* icon = piggyIcon.Get();
    return icon != nullptr && icon->activeSelf();
}

void PiggyController::OnEnable() {
    UnlockCheck();
}

void PiggyController::OnDisable() {
    language_.Unsubscribe();
    quest_.Unsubscribe();
    spending_.Unsubscribe();
    StopTimedRoutines();
    // Stopped on its own because StopTimedRoutines leaves it out. No waiting time is lost: the
    // next UnlockCheck works out the rest from the stored hide stamp.
    return_.Stop();
    // The next activation starts the pulse again.
    isAnimActive = false;
}

void PiggyController::UnlockCheck() {
    language_.Subscribe();
    const std::optional<PiggyBankData> setting = ReadSetting();
    configRead_ = setting.has_value();
    dataConfig = setting.value_or(PiggyBankData{});
    lifeTime = dataConfig.lifeTime;
    cooldown = dataConfig.cooldownTime;
    // Hidden up front, so each early return below leaves the icon out of sight. The language
    // subscription stays open in those cases, but Handle ignores its messages while the icon is
    // hidden.
    SetIconShown(false);
    if (!configRead_) return;
    const auto& done = DataWrapperQuest::GetAllCompleteQuest();
    if (!done.contains(dataConfig.questId)) {
        quest_.Subscribe();
        return;
    }
    if (!ReadTarget()) return;
    // What is left of the cooldown after an emptying: hidden at 1000 with a cooldown of 600, a
    // clock of 1300 leaves 300 s. A cleared stamp of 0 makes the result far negative, so the icon
    // appears at once.
    const int64_t wait = static_cast<int64_t>(DataWrapperPiggy::GetPiggyHideTimeStamp()) + cooldown - Now();
    if (wait > 0) {
        return_.Stop();
        return_ = StartCoroutine(ReturnAfter(static_cast<float>(wait)));
        return;
    }
    SetIconShown(true);
    Refresh();
    UpdateProgress();
    spending_.Subscribe();
}

bool PiggyController::ReadTarget() {
    // The target is read after this call. Every path that shows the icon passes through here
    // first, since the bar divides by the target and Fill ignores spending without one.
    DataWrapperPiggy::InitPiggyBank();
    target = DataWrapperPiggy::GetPiggyTarget();
    if (target > 0) return true;
    // A target of 0 would be full from the start and divide the bar by 0.
    engine::Log::Error("The piggy bank stays locked: the pack \"piggy_bank\" gives it no target");
    return false;
}

void PiggyController::LiveUnlock() {
    if (!configRead_ || !ReadTarget()) return;
    Refresh();
    UpdateProgress();
    SetIconShown(true);
    // Has to come after Refresh, which sets the dot from the full state and would switch it off
    // again for a new, empty piggy.
    if (engine::GameObject* dot = notiIcon.Get()) dot->SetActive(true);
    // Unlocking is done once, so the controller turns from waiting for the quest to listening for
    // spending.
    quest_.Unsubscribe();
    spending_.Subscribe();
    SaveNow();
}

void PiggyController::ReturnStep() {
    if (!ReadTarget()) return;
    SetIconShown(true);
    Refresh();
    UpdateProgress();
    // Clears the finished cooldown, so a later UnlockCheck does not find a wait to serve.
    DataWrapperPiggy::SetPiggyHideTimeStamp(0);
    spending_.Subscribe();
}

engine::Routine PiggyController::ReturnAfter(float seconds) {
    co_await engine::WaitSecondsRealtime{seconds};
    ReturnStep();
}

void PiggyController::Handle(const Message& message) {
    switch (message.type) {
    case ZelMessageType::OnChangeLanguage:
        if (!IsShown()) return;
        // A full piggy goes through SetUpProgressText, which rewrites the label as a countdown or
        // as the translated word for full; otherwise the plain count is written again.
        if (DataWrapperPiggy::HasPiggyMax()) {
            SetUpProgressText();
        } else if (engine::Text* text = progressText.Get()) {
            text->text = ProgressLine(DataWrapperPiggy::PiggyProgress(), target);
        }
        return;
    case ZelMessageType::OnCompleteQuest:
        if (message.Payload<ZelMessageType::OnCompleteQuest>().id == LIVE_UNLOCK_QUEST) LiveUnlock();
        return;
    case ZelMessageType::OnConsumeItem: {
        const auto& spent = message.Payload<ZelMessageType::OnConsumeItem>();
        Fill(spent.id, spent.amount);
        return;
    }
    default:
        return;
    }
}

void PiggyController::Fill(const std::string& id, int32_t amount) {
    // An amount of 0 must stop here, because CalculateReward gives at least 1 and would fill the
    // piggy for nothing.
    if ((id != GEM && id != ENERGY) || amount == 0 || target <= 0) return;
    const int32_t add = CalculateReward(id, amount);
    const int64_t sum = static_cast<int64_t>(DataWrapperPiggy::PiggyProgress()) + add;
    // The sum is made in 64 bits and held to the target, so overspending is cut off: 95 plus 10
    // with a target of 100 stores 100.
    DataWrapperPiggy::SetPiggyProgress(static_cast<int32_t>(std::clamp<int64_t>(sum, 0, target)));
    const bool full = DataWrapperPiggy::HasPiggyMax();
    // The stored flag limits this event to the first time the piggy is found full. ResetPiggy does
    // not clear it, so later cycles are not logged.
    if (full && engine::PlayerPrefs::GetInt(LOG_KEY, 0) == 0) {
        FirebaseServiceController::LogPiggyBank(std::to_string(DataWrapperInfo::Level()));
        engine::PlayerPrefs::SetInt(LOG_KEY, 1);
    }
    // Tests the displayed state, not `full`, so the spending that reaches the target still sends
    // its gems flying; spending after the display has turned full does not.
    if (!isPiggyMax) {
        engine::Vector3 from = engine::Input::mousePosition();
        if (CameraController* camera = CameraController::Instance()) from = camera->ScreenToOverlay(from);
        ItemProp::Spawn(GEM, add, engine::Vector2{from.x, from.y}, piggyIcon.Get(), true, FLIGHT_SECONDS);
    }
    // Only the first arrival at the target is stamped. Further spending on a full piggy must not
    // extend its life.
    if (full && DataWrapperPiggy::GetPiggyFullTimeStamp() == 0)
        DataWrapperPiggy::SetPiggyFullTimeStamp(Now());
    // Must precede the next two steps: while the piggy is not full, Refresh calls
    // StopTimedRoutines, which would kill a count-up and a bump that had just been started.
    Refresh();
    UpdateProgressContinously();
    // Restarting the wait merges quick spendings into a single bump, one second after the last of
    // them.
    bump_.Stop();
    bump_ = StartCoroutine(BumpAfter(1.0f));
    SaveNow();
}

engine::Routine PiggyController::BumpAfter(float seconds) {
    co_await engine::WaitSecondsRealtime{seconds};
    // Checked after the wait, since the display may have turned full in the meantime and the idle
    // pulse then moves the icon.
    if (!isPiggyMax) Pulse(piggyIcon.Get(), BUMP_SCALE, BUMP_HALF);
}

void PiggyController::Refresh() {
    const bool full = DataWrapperPiggy::HasPiggyMax();
    if (engine::GameObject* dot = notiIcon.Get()) dot->SetActive(full);
    if (engine::Text* text = saleText.Get()) text->text = std::to_string(dataConfig.saleRate).append("%");
    if (!full) {
        StopTimedRoutines();
        // Cleared together with stopping the routine, so the next time the piggy is full the pulse
        // starts again. While it stays full, the flag keeps repeated refreshes from starting a
        // second one.
        isAnimActive = false;
    } else if (!isAnimActive) {
        pulse_ = StartCoroutine(AnimIconIdle());
        isAnimActive = true;
    }
    if (engine::GameObject* glow = highlight.Get()) glow->SetActive(full);
}

void PiggyController::UpdateProgress() {
    const int32_t progress = DataWrapperPiggy::PiggyProgress();
    if (DataWrapperPiggy::HasPiggyMax()) {
        SetUpProgressText();
    } else if (engine::Text* text = progressText.Get()) {
        text->text = ProgressLine(progress, target);
    }
    if (engine::Slider* bar = progressBar.Get())
        bar->SetValue(target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 0.0f);
}

void PiggyController::SetUpProgressText() {
    // A lifeTime of 0 means the full piggy does not expire, so the label is a fixed word and no
    // countdown runs.
    if (lifeTime != 0) {
        countdown_.Stop();
        countdown_ = StartCoroutine(CountdownTimeEnd());
    } else if (engine::Text* text = progressText.Get()) {
        text->text = GameUtils::GetTranslateText("Max");
    }
    // From here on the count-up, the flying gems and the bump are all held back, so nothing
    // overwrites the countdown or the word. ResetPiggy takes it back.
    isPiggyMax = true;
}

void PiggyController::UpdateProgressContinously() {
    if (isPiggyMax) return;
    addProgressTween.Kill();
    int32_t shown = 0;
    const int32_t p = DataWrapperPiggy::PiggyProgress();
    if (engine::Text* text = progressText.Get()) {
        const std::string& line = text->text;
        // The start is taken from the label, "40" out of "40/100", so a count-up just killed goes
        // on from the number on screen rather than from the stored progress. Without a slash the
        // whole text is tried.
        const std::string head = line.substr(0, line.find('/'));
        char* end = nullptr;
        const long value = std::strtol(head.c_str(), &end, 10);
        // A label that is no count (it never is while filling) shows the progress at once.
        shown = end != head.c_str() ? static_cast<int32_t>(value) : p;
    }
    if (shown < p) {
        const int32_t span = p - shown;
        const double seconds =
            std::clamp(static_cast<double>(span) * COUNT_UP_STEP, 0.0, static_cast<double>(COUNT_UP_LONGEST));
        engine::WeakRef<PiggyController> weak(this);
        // The tween runs over the difference and adds it to the start: from 40 to 55 it counts 0
        // to 15 and ShowShown receives 40 to 55.
        addProgressTween = engine::Tweens::Value(0, span, seconds,
                                                 [weak, shown](int v) {
                                                     if (PiggyController* live = weak.Get())
                                                         live->ShowShown(shown + v);
                                                 })
                               .SetDelay(COUNT_UP_DELAY)
                               .SetEase(engine::Ease::Linear);
        return;
    }
    if (engine::Text* text = progressText.Get()) text->text = ProgressLine(p, target);
    if (engine::Slider* bar = progressBar.Get())
        bar->SetValue(target > 0 ? static_cast<float>(p) / static_cast<float>(target) : 0.0f);
    if (DataWrapperPiggy::HasPiggyMax()) SetUpProgressText();
}

void PiggyController::ShowShown(int32_t shown) {
    if (isPiggyMax) return;
    if (engine::Text* text = progressText.Get()) text->text = ProgressLine(shown, target);
    if (engine::Slider* bar = progressBar.Get())
        bar->SetValue(target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 0.0f);
    const bool reached = shown >= target;
    // Refresh has already lit the glow if the stored progress is full; this turns it off again
    // until the visible count gets there.
    if (engine::GameObject* glow = highlight.Get()) glow->SetActive(reached);
    if (reached) {
        // Sets isPiggyMax, so the check at the top turns later steps away and the panel is opened
        // once per filling.
        SetUpProgressText();
        ShowPanel();
    }
}

engine::Routine PiggyController::AnimIconIdle() {
    while (true) {
        // Growing and shrinking take PULSE_HALF each, 1 s together, which matches the wait below,
        // so the pulses follow one another without a pause.
        Pulse(piggyIcon.Get(), PULSE_SCALE, PULSE_HALF);
        co_await engine::WaitSecondsRealtime{1.0f};
    }
}

engine::Routine PiggyController::CountdownTimeEnd() {
    int32_t full = DataWrapperPiggy::GetPiggyFullTimeStamp();
    if (full == 0) {
        // A full piggy without its stamp (an older save) counts its life from now rather than expiring at
        // once.
        full = Now();
        DataWrapperPiggy::SetPiggyFullTimeStamp(full);
        SaveNow();
    }
    while (true) {
        // With a full stamp of 1000 and a life of 600, a clock of 1550 leaves 50 s. Only the text
        // is held at 0; the raw value decides the end below.
        const int64_t left = static_cast<int64_t>(full) + lifeTime - Now();
        if (engine::Text* text = progressText.Get())
            text->text = Utils::FormatTimeSingle(static_cast<int>(std::max<int64_t>(left, 0)));
        co_await engine::WaitSecondsRealtime{1.0f};
        // Uses the value from before the wait, so the zero stays readable for a second. ResetPiggy
        // stops countdown_, which is this very routine, so nothing but the return may follow it.
        if (left <= 0) {
            ResetPiggy();
            co_return;
        }
    }
}

void PiggyController::ShowPanel() {
    if (engine::GameObject* dot = notiIcon.Get()) dot->SetActive(DataWrapperPiggy::HasPiggyMax());
    PiggyPanel* panel = PiggyPanel::Instance();
    if (panel == nullptr) return;
    engine::WeakRef<PiggyController> weak(this);
    // The panel receives the emptying as a callback with a weak reference, as it may outlive this
    // controller. If there is no panel the piggy simply stays full.
    panel->Show(
        DataWrapperPiggy::PiggyProgress(), dataConfig.saleRate,
        [weak] {
            if (PiggyController* live = weak.Get()) live->ResetPiggy();
        },
        lifeTime);
}

void PiggyController::ResetPiggy() {
    DataWrapperPiggy::SetPiggyFullTimeStamp(0);
    // Stored so that the cooldown survives a restart: UnlockCheck measures the remaining wait from
    // it. Clearing the full stamp above lets the next filling start a new life.
    DataWrapperPiggy::SetPiggyHideTimeStamp(Now());
    DataWrapperPiggy::SetPiggyProgress(0);
    isPiggyMax = false;
    if (engine::GameObject* glow = highlight.Get()) glow->SetActive(false);
    StopTimedRoutines();
    return_.Stop();
    isAnimActive = false;
    SetIconShown(false);
    // Spending during the cooldown does not count; ReturnStep subscribes again.
    spending_.Unsubscribe();
    // Without a cooldown the piggy returns at once, and ReturnStep clears the hide stamp before
    // the save below.
    if (cooldown != 0)
        return_ = StartCoroutine(ReturnAfter(static_cast<float>(cooldown)));
    else
        ReturnStep();
    SaveNow();
}

// return_ is left out on purpose: ReturnStep can run inside that routine and gets here through
// Refresh, so stopping it would hit the routine in mid-run. Callers that mean to end the wait stop
// it themselves.
void PiggyController::StopTimedRoutines() {
    pulse_.Stop();
    countdown_.Stop();
    bump_.Stop();
    addProgressTween.Kill();
}

void PiggyController::SetIconShown(bool shown) {
    if (engine::GameObject* icon = piggyIcon.Get()) {
        // A pulse cut off halfway would leave the icon enlarged, so its tween is killed first and
        // the scale is then put back to 1.
        if (!shown) engine::Tweens::Kill(icon->transform());
        icon->transform().SetLocalScale(1);
        icon->SetActive(shown);
    }
}

void PiggyController::SaveNow() {
    if (auto* data = ManagerContainer::FindManager<DataController>()) data->SaveData(true);
}

} // namespace game
