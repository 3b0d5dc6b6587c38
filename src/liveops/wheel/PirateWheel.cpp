// The pirate wheel: the day's allowance, the three kinds of spin, the draw, the turning and the payout.
#include "liveops/wheel/PirateWheel.h"

#include "core/audio/AudioManager.h"
#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/records/saved/MapState.h"
#include "data/save/DataController.h"
#include "engine/base/DotNetFormat.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/TimeUtil.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/scene/Time.h"
#include "engine/serial/JsonRecord.h"
#include "engine/ui/canvas/Image.h"
#include "liveops/ads/AdsController.h"
#include "liveops/wheel/PirateWheelElement.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftInfo.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IShortfallPaths.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

namespace {

int64_t Now() {
    return TimeManager::UnixTimeNow();
}

// A part that is unset or already destroyed is skipped, so callers pass scene references without
// checking them.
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

void Save() {
    if (auto* save = ManagerContainer::FindManager<DataController>()) save->SaveData(true);
}

} // namespace

// The result points into the current map's saved state and is null when no map is loaded. Callers
// fetch it afresh, and the spin actions do so when they run, instead of keeping a pointer across a
// spin.
WheelState* PirateWheel::state() {
    MapState* map = DataWrapperInfo::CurrentMap();
    return map != nullptr ? &map->wheelState : nullptr;
}

// Returns the first fault found, as the tail of a log sentence, or an empty string for a usable
// table. The rates are cumulative thresholds, not separate chances: they may not fall, and the
// last must be 100. Rates that begin 10, 25, 25 give the first sector 10 in 100, the second 15 and
// the third none.
std::string PirateWheel::CheckData(const WheelData& table) {
    if (table.rewards.size() != static_cast<std::size_t>(SECTORS))
        return std::to_string(table.rewards.size()) + " sectors for the wheel's 10";
    if (table.mileStoneRewards.size() != static_cast<std::size_t>(BOXES))
        return std::to_string(table.mileStoneRewards.size()) + " milestone boxes for the track's 5";
    int previous = 0;
    for (std::size_t i = 0; i < table.rewards.size(); ++i) {
        const WheelRewardData& sector = table.rewards[i];
        if (sector.rate < previous || sector.rate > 100)
            return "sector " + std::to_string(i) + "'s threshold " + std::to_string(sector.rate) +
                   " falls below the one before it or passes 100";
        if (sector.id.empty() || sector.quantity <= 0) return "sector " + std::to_string(i) + " pays no item";
        previous = sector.rate;
    }
    if (previous != 100) return "the last threshold is " + std::to_string(previous) + ", not 100";
    return {};
}

// A missing file, unreadable JSON and a failed CheckData are each logged and give nullopt.
// Initialize then leaves playable_ false, and Show refuses to open.
std::optional<PirateWheel::WheelData> PirateWheel::LoadData() {
    const std::optional<std::string> text = engine::Resources::LoadText(TABLE);
    if (!text) {
        engine::Log::Error(std::string("pirate wheel: the table ").append(TABLE).append(" is missing"));
        return std::nullopt;
    }
    std::string error;
    auto table = engine::JsonRecord::FromJson<WheelData>(*text, &error);
    if (!table) {
        engine::Log::Error(std::string("pirate wheel: the table ").append(TABLE).append(" does not read: ") +
                           error);
        return std::nullopt;
    }
    if (const std::string fault = CheckData(*table); !fault.empty()) {
        engine::Log::Error(std::string("pirate wheel: the table ").append(TABLE).append(" has ") + fault +
                           "; the wheel stays closed");
        return std::nullopt;
    }
    return table;
}

// Picks the first sector whose threshold is strictly above r. With thresholds 10, 25 and 100, r =
// 9 gives sector 0, r = 10 gives sector 1 and r = 25 gives sector 2. An r that no threshold
// exceeds falls to the last sector, and an empty list gives 0.
int PirateWheel::SectorOf(const std::vector<int>& thresholds, int r) {
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (thresholds[i] > r) return static_cast<int>(i);
    return thresholds.empty() ? 0 : static_cast<int>(thresholds.size()) - 1;
}

// Aims at the middle of the sector, then subtracts the extra turns so the wheel spins in the
// negative direction. With sectors of 36 degrees, sector 3 gives 108 + 18 = 126, less
// TURNS_DEGREES.
float PirateWheel::FinalAngle(int sector) {
    return SECTOR_DEGREES * static_cast<float>(sector) + SECTOR_DEGREES / 2 - TURNS_DEGREES;
}

// Eases from 0 to 1 with no speed at either end, so the wheel starts and stops softly: 0 gives 0,
// 0.5 gives 0.5 and 1 gives 1.
float PirateWheel::SmootherStep(float x) {
    return x * x * x * (x * (6 * x - 15) + 10);
}

// Splits the seconds left until the next UTC midnight: 45296 seconds read "12h 34m 56s".
std::string PirateWheel::CountDownText(int64_t now) {
    const int64_t span = engine::TimeUtil::NextUtcMidnight(now) - now;
    return engine::DotNetFormat::Format(
        "{0:D2}h {1:D2}m {2:D2}s",
        {static_cast<int>(span / 3600), static_cast<int>(span / 60 % 60), static_cast<int>(span % 60)});
}

// Compares calendar dates, not elapsed time: two stamps a minute apart on either side of the date
// change count as different days.
bool PirateWheel::IsOtherDay(int64_t stamp, int64_t now) {
    return engine::TimeUtil::DateKey(stamp) != engine::TimeUtil::DateKey(now);
}

void PirateWheel::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (auto table = LoadData()) {
        data = std::move(*table);
        playable_ = true;
    }
    ratioRandomAngle.clear();
    for (std::size_t i = 0; i < data.rewards.size(); ++i) {
        // Despite the name, the list holds the sectors' cumulative thresholds, which GetIndexAngle
        // passes to SectorOf.
        ratioRandomAngle.push_back(data.rewards[i].rate);
        if (i < elements.size())
            if (PirateWheelElement* view = elements[i].Get())
                view->Init(data.rewards[i].id, data.rewards[i].quantity);
    }
    if (WheelState* wheel = state()) {
        // A track position the wheel never stores (a hand-edited or damaged save) would index past the
        // boxes; it is read back onto the track.
        if (wheel->progress < 0 || wheel->progress >= TRACK_LENGTH) {
            engine::Log::Warning("pirate wheel: the saved track position " + std::to_string(wheel->progress) +
                                 " is off the 50-spin track; it is read as " +
                                 std::to_string(std::max(0, wheel->progress % TRACK_LENGTH)));
            // A position past the end wraps and a negative one becomes 0: 57 is read as 7, and -3
            // as 0. This has to come before ResetProgress, which derives the opened boxes from it.
            wheel->progress = std::max(0, wheel->progress % TRACK_LENGTH);
        }
        if (IsOtherDay(wheel->resetTimeStamp, Now())) ResetNewDay();
    }
    ResetProgress();
}

// Without an ads controller the quota is 0, which leaves no ad spins to offer.
int PirateWheel::AdsQuota() const {
    AdsController* ads = AdsController::Instance();
    return ads != nullptr ? ads->GetAdsSettingByName(SOURCE).adsQuota : 0;
}

// Derives the three spin buttons from the saved day state. While the free spin is left, neither of
// the others shows; after it, the gem button shows, joined by the ad button when an ad can play
// and the quota has room. With a quota of 5 and 2 ad spins used, the label ends in ": 3".
void PirateWheel::CheckShowButton() {
    const WheelState* wheel = state();
    if (wheel == nullptr) return;
    const int quota = AdsQuota();
    SetText(textAdsRemaining, GameUtils::GetTranslateText("Remaining")
                                  .append(": ")
                                  .append(std::to_string(quota - wheel->adsSpinToday)));
    SetShown(btnSpinFree, wheel->freeSpinToday);
    AdsController* ads = AdsController::Instance();
    const bool adShown = ads != nullptr && ads->CanShowAds(SOURCE) && ads->IsRewardVideoAdsReady() &&
                         !wheel->freeSpinToday && wheel->adsSpinToday < quota;
    SetShown(btnSpinAds, adShown);
    SetShown(btnSpinGem, !wheel->freeSpinToday);
}

void PirateWheel::ResetNewDay() {
    WheelState* wheel = state();
    if (wheel == nullptr) return;
    // Stamping the day first is what stops CountDownStep from granting the allowance again a
    // second later. The track position is left alone, as it runs on across days.
    wheel->resetTimeStamp = static_cast<int>(Now());
    wheel->adsSpinToday = 0;
    wheel->freeSpinToday = true;
    CheckShowButton();
    Save();
}

// Redraws the box icons from the saved position without changing it. If BOX_EVERY is 10, a
// position of 23 gives 2 passed boxes, so boxes 0 and 1 show as opened. With no map loaded, every
// box shows as closed.
void PirateWheel::ResetProgress() {
    const WheelState* wheel = state();
    const int passed = wheel != nullptr ? wheel->progress / BOX_EVERY : 0;
    for (std::size_t k = 0; k < boxRewardClosedIcons.size(); ++k)
        SetShown(boxRewardClosedIcons[k], static_cast<int>(k) >= passed);
    for (std::size_t k = 0; k < boxRewardOpenedIcons.size(); ++k)
        SetShown(boxRewardOpenedIcons[k], static_cast<int>(k) < passed);
}

void PirateWheel::SetProgressViews(int progress) {
    SetText(textProgress, std::to_string(progress));
    if (engine::Image* bar = progressBar.Get())
        bar->SetFillAmount(static_cast<float>(progress) / static_cast<float>(TRACK_LENGTH));
}

void PirateWheel::Show() {
    if (!playable_) {
        engine::Log::Error("pirate wheel: no usable table, so the wheel does not open");
        return;
    }
    const WheelState* wheel = state();
    if (wheel == nullptr) {
        engine::Log::Error("pirate wheel: no island is loaded, so the wheel does not open");
        return;
    }
    gameObject()->SetAsLastSibling();
    gameObject()->SetActive(true);
    // The blocker follows the spin flag, so reopening the panel during a spin does not let clicks
    // through.
    SetShown(raycastBlock, _isStarted);
    if (PopupGiftInfo* info = popupInfo.Get()) info->gameObject()->SetActive(false);
    if (PopupGift* gift = popupGift.Get()) gift->gameObject()->SetActive(false);
    CheckShowButton();
    // CheckShowButton has just set the button, so an ad impression is logged only when the player
    // can see it.
    if (btnSpinAds.Get() != nullptr && btnSpinAds.Get()->activeSelf())
        FirebaseServiceController::LogAdsShow(SOURCE);
    SetProgressViews(wheel->progress);
    ResetProgress();
    if (engine::GameObject* turning = circleWheel.Get()) turning->transform().localRotationZ = 0;
    // A closing animation still under way would end by hiding the panel, so it is stopped before
    // the opening one starts.
    scale_.Kill();
    scale_ = ScaleIn(popup.Get());
    // Stopping the old routine first keeps repeated openings from running several countdowns at
    // once.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

// The first step runs at once, so the label is filled on opening. The wait uses real time and
// keeps its pace when game time is scaled. The loop has no end of its own: OnClickClose stops it,
// and Show replaces it.
engine::Routine PirateWheel::CountDown() {
    while (true) {
        CountDownStep();
        co_await engine::WaitSecondsRealtime{1};
    }
}

void PirateWheel::CountDownStep() {
    const int64_t now = Now();
    // The day may change while the panel is open; the new allowance then appears without reopening
    // it.
    if (const WheelState* wheel = state(); wheel != nullptr && IsOtherDay(wheel->resetTimeStamp, now))
        ResetNewDay();
    SetText(textCountDown, CountDownText(now));
}

void PirateWheel::OnClickTurnWheelFree() {
    WheelState* wheel = state();
    // A spin under way, or a free spin already taken today, starts nothing.
    if (wheel == nullptr || _isStarted || adPending_ || !wheel->freeSpinToday) return;
    // Only stored here. GiveAwardByAngle runs it after the prize is paid, so the free spin is not
    // used up until the wheel has stopped.
    onCompleteWheel = [] {
        if (WheelState* current = state()) current->freeSpinToday = false;
        engine::PlayerPrefs::SetInt(TIMESTAMP_KEY, static_cast<int32_t>(Now()));
        FirebaseServiceController::TrackPirateWheel("free");
    };
    TurnWheel(SpinKind::Free);
}

void PirateWheel::OnClickTurnWheelGem() {
    if (state() == nullptr || _isStarted || adPending_) return;
    if (DataWrapperItem::Gem() <= 1) {
        if (IShortfallPaths* hud = Seam<IShortfallPaths>::Instance()) hud->OnClickAddGem();
        return;
    }
    onCompleteWheel = [] {
        // The gems are taken when the spin has paid out; lowering the count announces the spending.
        DataWrapperItem::SetGem(std::max(0, DataWrapperItem::Gem() - GEM_PRICE));
        GameUtils::LogCurrencySpend(DataWrapperItem::GEM, SOURCE, GEM_PRICE);
        FirebaseServiceController::TrackPirateWheel("gem");
    };
    TurnWheel(SpinKind::Gem);
}

void PirateWheel::OnClickTurnWheelAds() {
    const WheelState* wheel = state();
    if (wheel == nullptr || _isStarted || adPending_) return;
    AdsController* ads = AdsController::Instance();
    // The day's quota holds whatever shows the button: an ad spin needs the ad button's own conditions.
    if (ads == nullptr || wheel->freeSpinToday || wheel->adsSpinToday >= AdsQuota() ||
        !ads->CanShowAds(SOURCE))
        return;
    FirebaseServiceController::LogAdsClick(SOURCE);
    // The spin starts once the video has paid out and its close has waited its half second. A reward the
    // provider reports after that wait still starts it: the player has watched the video.
    struct Watch {
        bool earned = false;
        bool closed = false;
        bool started = false;
    };
    // Shared by the reward callback, the close callback and the delayed step, all of which can run
    // after this method has returned.
    auto watch = std::make_shared<Watch>();
    engine::WeakRef<PirateWheel> self(this);
    auto startWhenBoth = [self, watch] {
        PirateWheel* wheel = self.Get();
        // Called from both sides, so whichever of reward and close comes second starts the spin,
        // and `started` keeps a repeated callback from starting another.
        if (wheel == nullptr || !watch->earned || !watch->closed || watch->started) return;
        watch->started = true;
        wheel->onCompleteWheel = [] {
            if (WheelState* current = state()) current->adsSpinToday += 1;
            if (AdsController* controller = AdsController::Instance())
                controller->OnWatchAdsCompleted(SOURCE);
            FirebaseServiceController::LogAdsView(SOURCE);
            FirebaseServiceController::TrackPirateWheel("ads");
            if (VornController* bridge = VornController::Instance()) bridge->LogAdViewed(SOURCE);
        };
        wheel->TurnWheel(SpinKind::Ads);
    };
    hasEarnRewarded = false;
    // While this is set, all three spin buttons do nothing. It is cleared after the close delay
    // whether or not a reward came, so a video closed early gives the buttons back without a spin.
    adPending_ = ads->ShowVideoReward(
        [self, watch, startWhenBoth] {
            if (PirateWheel* wheel = self.Get()) wheel->hasEarnRewarded = true;
            watch->earned = true;
            startWhenBoth();
        },
        [self, watch, startWhenBoth] {
            PirateWheel* wheel = self.Get();
            if (wheel == nullptr) return;
            ManagerExtension::DelayInvoke(
                wheel,
                [self, watch, startWhenBoth] {
                    watch->closed = true;
                    if (PirateWheel* live = self.Get()) live->adPending_ = false;
                    startWhenBoth();
                },
                AD_CLOSE_DELAY, true);
        },
        Lifetime());
}

int PirateWheel::GetIndexAngle() const {
    const int r = engine::Random::Instance().Range(0, 100);
    return SectorOf(ratioRandomAngle, r);
}

// The sector is drawn here, before the wheel moves; the animation merely travels to it. Setting
// _isStarted hands over to Update, which turns the wheel and then calls GiveAwardByAngle, which
// pays by indexAngle. The caller must have set onCompleteWheel first.
void PirateWheel::TurnWheel(SpinKind kind) {
    (void)kind; // the kind's own work is in onCompleteWheel
    // The clip is copied so that the delayed call needs nothing from this object.
    engine::AudioClipPtr clip = spinClip;
    ManagerExtension::DelayInvoke(
        this, [clip] { PlaySfx(clip); }, SPIN_CLIP_DELAY, true);
    SetShown(raycastBlock, true);
    _currentLerpRotationTime = 0;
    indexAngle = GetIndexAngle();
    _finalAngle = FinalAngle(indexAngle);
    _isStarted = true;
    hasEarnRewarded = false;
}

void PirateWheel::Update() {
    CheckDeveloperKey();
    if (!_isStarted) return;
    // Unscaled time keeps the wheel turning when the game's time scale is zero.
    _currentLerpRotationTime += static_cast<float>(engine::Time::unscaledDeltaTime());
    bool ended = false;
    if (_currentLerpRotationTime > SPIN_SECONDS) {
        // Holding the time at the full length makes the last frame land exactly on the final
        // angle, however long that frame was.
        _currentLerpRotationTime = SPIN_SECONDS;
        ended = true;
    }
    const float t = std::clamp(SmootherStep(_currentLerpRotationTime / SPIN_SECONDS), 0.0f, 1.0f);
    if (engine::GameObject* turning = circleWheel.Get())
        turning->transform().localRotationZ = _startAngle + (_finalAngle - _startAngle) * t;
    if (!ended) return;
    _isStarted = false;
    // Drops the whole turns but keeps the position, so the next spin starts where this one
    // stopped. fmod keeps the sign: -1674 becomes -234, the same position as 126.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    GiveAwardByAngle();
}

void PirateWheel::CheckDeveloperKey() {
#if defined(ISLAND_DEVELOPER_TOOLS_BUILD)
    // Lets a play tester see the wheel's first opening again; no other device has it, as any keyboard
    // could otherwise downgrade a real save.
    if (!FirebaseServiceController::isTester || !engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
    MapState* map = DataWrapperInfo::CurrentMap();
    if (map == nullptr) return;
    for (BuildingState& building : map->buildingStates)
        if (building.id == BUILDING_ID) {
            building.level = 1;
            Save();
            return;
        }
#endif
}

// Settles a finished spin in a fixed order: the track and its box, the sector's prize, the cost or
// count of the spin's kind, the buttons, the mining message and achievement, and last the save.
void PirateWheel::GiveAwardByAngle() {
    WheelState* wheel = state();
    engine::WeakRef<engine::GameObject> block = raycastBlock;
    engine::AudioClipPtr clip = rewardClip;
    ManagerExtension::DelayInvoke(
        this, [clip] { PlaySfx(clip); }, REWARD_CLIP_DELAY, true);
    // Lifted before the null check, so the panel does not stay blocked when no map is loaded.
    SetShown(block, false);
    if (wheel == nullptr) return;

    wheel->progress += 1;
    SetText(textProgress, std::to_string(wheel->progress));
    // Turns the position into a box index counted from 0. If BOX_EVERY is 10, spin 30 gives (30 -
    // 10) / 10 = 2, the third box.
    if (wheel->progress % BOX_EVERY == 0) GiveMileStoneReward((wheel->progress - BOX_EVERY) / BOX_EVERY);
    // Must follow the box check: the last box is due at the full track length, and wrapping to 0
    // first would skip it. The reset then shows every box as closed for the next round.
    if (wheel->progress >= TRACK_LENGTH) {
        wheel->progress = 0;
        SetText(textProgress, "0");
        ResetProgress();
    }
    if (engine::Image* bar = progressBar.Get())
        bar->SetFillAmount(static_cast<float>(wheel->progress) / static_cast<float>(TRACK_LENGTH));

    if (indexAngle >= 0 && static_cast<std::size_t>(indexAngle) < data.rewards.size()) {
        const WheelRewardData& prize = data.rewards[static_cast<std::size_t>(indexAngle)];
        // The prize flies from the sector's icon, else from the sector's view, else from the panel
        // itself.
        engine::GameObject* from = gameObject();
        if (static_cast<std::size_t>(indexAngle) < elements.size())
            if (PirateWheelElement* view = elements[static_cast<std::size_t>(indexAngle)].Get())
                from = view->icon.Get() != nullptr ? view->icon.Get()->gameObject() : view->gameObject();
        ItemProp::Spawn(prize.id, prize.quantity, from, true);
        DataWrapperItem::AddItem(prize.id, prize.quantity, false);
        GameUtils::LogCurrencyEarn(prize.id, SOURCE, prize.quantity, SUB_SOURCE);
    }
    // The kind's action runs once: a later spin sets its own.
    std::function<void()> complete = std::move(onCompleteWheel);
    onCompleteWheel = {};
    if (complete) complete();
    // Has to follow the kind's action, which changes the free spin flag or the ad count that the
    // buttons depend on.
    CheckShowButton();
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({SOURCE}));
    // The entry is added when needed before the lookup, so that a first spin is counted too.
    DataWrapperQuest::AddAchievementIfNeeded(AchievementType::MiningResource, SOURCE);
    if (AchievementState* counter = DataWrapperQuest::GetAchievement(AchievementType::MiningResource, SOURCE))
        counter->count += 1;
    // Saved last, so the track, the prize, the spin's cost and the achievement count go into the
    // same save.
    Save();
}

// `box` counts from 0, while the tracked milestone name counts from 1: box 2 is reported as
// "milestone3". An index outside the table gives nothing.
void PirateWheel::GiveMileStoneReward(int box) {
    if (box < 0 || static_cast<std::size_t>(box) >= data.mileStoneRewards.size()) return;
    const std::vector<CountObject>& contents = data.mileStoneRewards[static_cast<std::size_t>(box)].array;
    if (PopupGift* gift = popupGift.Get())
        gift->Init(contents, box, std::string(BOX_SOURCE).append(std::to_string(box)), SUB_SOURCE);
    // The icon lists come from the scene and the boxes from the table, so each list is checked
    // against its own length.
    if (static_cast<std::size_t>(box) < boxRewardClosedIcons.size())
        SetShown(boxRewardClosedIcons[static_cast<std::size_t>(box)], false);
    if (static_cast<std::size_t>(box) < boxRewardOpenedIcons.size())
        SetShown(boxRewardOpenedIcons[static_cast<std::size_t>(box)], true);
    for (const CountObject& item : contents)
        GameUtils::LogCurrencyEarn(item.id, MILESTONE_SOURCE, item.count, SUB_SOURCE);
    engine::AudioClipPtr clip = openBoxClip;
    ManagerExtension::DelayInvoke(
        this,
        [clip, box] {
            PlaySfx(clip);
            Save();
            FirebaseServiceController::TrackPirateWheel("milestone" + std::to_string(box + 1));
        },
        OPEN_BOX_DELAY, true);
}

void PirateWheel::OnClickBox(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= data.mileStoneRewards.size()) return;
    PopupGiftInfo* info = popupInfo.Get();
    if (info == nullptr) return;
    // The popup takes the place of the box's closed icon. That icon's transform serves even when
    // the box shows as opened; without the icon, the popup stays where it was.
    if (static_cast<std::size_t>(index) < boxRewardClosedIcons.size())
        if (engine::GameObject* closed = boxRewardClosedIcons[static_cast<std::size_t>(index)].Get())
            info->transform().SetPosition(closed->transform().position());
    // This shows the contents of the box; nothing is granted on this path.
    info->Init(data.mileStoneRewards[static_cast<std::size_t>(index)].array);
}

void PirateWheel::OnClickClose() {
    // The wheel pays out before the panel may go: its blocker takes the close while it turns.
    if (_isStarted) return;
    StopCoroutine(countDown_);
    countDown_ = {};
    engine::GameObject* area = popup.Get();
    // Without a window to scale there is no animation whose end could hide the panel, so it is
    // hidden at once.
    if (area == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    scale_.Kill();
    engine::WeakRef<PirateWheel> self(this);
    // The panel stays active until the scaling ends, and the weak reference covers its being
    // destroyed before then.
    scale_ = ScaleOut(area, [self] {
        if (PirateWheel* panel = self.Get()) panel->gameObject()->SetActive(false);
    });
}

} // namespace game
