// The pirate wheel: ten prize sectors drawn by weighted chance, one free spin per UTC day, then spins for 2
// gems each or for a rewarded video up to the placement's daily quota. Every spin turns the wheel for 4 s of
// real time, pays its sector's prize and advances a 50-spin track with a box every 10 spins. Popup: one
// lazily made instance per scene, reached through Instance(); the wheel building opens it through its seam.
#pragma once

#include "data/records/saved/CountArray.h"
#include "data/records/saved/WheelState.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/serial/RecordFields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/seams/IPirateWheel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace game {

class PirateWheelElement;
class PopupGift;
class PopupGiftInfo;

class PirateWheel : public BasePopup<PirateWheel, IPirateWheel> {
public:
    static constexpr const char* SOURCE = "pirate_wheel"; // ads placement, analytics, earn logs, quests
    static constexpr const char* MILESTONE_SOURCE = "pirate_wheel_milestone";
    static constexpr const char* BOX_SOURCE = "pirate_wheel_box_";
    static constexpr const char* SUB_SOURCE = "Ingame";
    static constexpr const char* TABLE = "PirateWheelData";
    static constexpr const char* TIMESTAMP_KEY = "pirate_wheel_timestamp";
    static constexpr const char* BUILDING_ID = "b_504";
    static constexpr int SECTORS = 10;
    static constexpr int BOXES = 5;
    static constexpr int BOX_EVERY = 10;
    static constexpr int TRACK_LENGTH = 50;
    static constexpr int GEM_PRICE = 2;
    static constexpr float SPIN_SECONDS = 4.0f; // real time
    static constexpr float SECTOR_DEGREES = 36.0f;
    static constexpr float TURNS_DEGREES = 3600.0f;
    static constexpr float SPIN_CLIP_DELAY = 0.1f;   // real time
    static constexpr float REWARD_CLIP_DELAY = 0.2f; // real time
    static constexpr float OPEN_BOX_DELAY = 0.3f;    // real time
    static constexpr float AD_CLOSE_DELAY = 0.5f;    // real time

    struct WheelRewardData {
        std::string id;
        int quantity = 0;
        int rate = 0; // cumulative threshold out of 100

        ENGINE_FIELDS(WheelRewardData, id, quantity, rate)
    };
    struct WheelData {
        std::vector<WheelRewardData> rewards;
        std::vector<CountArray> mileStoneRewards;

        ENGINE_FIELDS(WheelData, rewards, mileStoneRewards)
    };

    enum class SpinKind { Free, Gem, Ads };

    // Scene data, in order.
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::GameObject> circleWheel;
    std::vector<engine::WeakRef<PirateWheelElement>> elements;
    engine::WeakRef<engine::GameObject> raycastBlock;
    engine::WeakRef<engine::Text> textProgress;
    engine::WeakRef<engine::GameObject> btnSpinGem;
    engine::WeakRef<engine::GameObject> btnSpinAds;
    engine::WeakRef<engine::GameObject> btnSpinFree;
    std::vector<engine::WeakRef<engine::GameObject>> boxRewardClosedIcons;
    std::vector<engine::WeakRef<engine::GameObject>> boxRewardOpenedIcons;
    engine::WeakRef<engine::Image> progressBar;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::Text> textAdsRemaining;
    engine::WeakRef<PopupGiftInfo> popupInfo;
    engine::WeakRef<PopupGift> popupGift;
    engine::AudioClipPtr spinClip;
    engine::AudioClipPtr rewardClip;
    engine::AudioClipPtr openBoxClip;

    // Run time.
    bool _isStarted = false;
    bool hasEarnRewarded = false;
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    std::vector<int> ratioRandomAngle;
    int indexAngle = 0;
    WheelData data;
    std::function<void()> onCompleteWheel;

    // The table, the sector views, the day renewal when due and the box pictures; once per instance.
    void Initialize() override;
    void Update() override;

    // IPirateWheel.
    void Show() override;

    void OnClickTurnWheelFree();
    void OnClickTurnWheelGem();
    void OnClickTurnWheelAds();
    void OnClickBox(int index);
    void OnClickClose();

    // The saved state of the current island; none before an island is loaded.
    static WheelState* state();

    // The table "PirateWheelData" as it ships; none (logged) when it does not read or cannot run the wheel.
    static std::optional<WheelData> LoadData();
    // Why a table cannot run the wheel (empty: it can): a sector for each of the 10 views, five boxes, and
    // thresholds that never fall and end at 100, so that every draw in [0, 100) falls into a sector.
    static std::string CheckData(const WheelData& table);
    // The first sector whose threshold exceeds `r`; the last sector for a draw above every threshold.
    static int SectorOf(const std::vector<int>& thresholds, int r);
    // Where a spin onto `sector` ends: ten turns backwards onto the middle of the sector.
    static float FinalAngle(int sector);
    // The smootherstep curve x³(x(6x − 15) + 10).
    static float SmootherStep(float x);
    // The seconds from `now` to the next UTC midnight as "{0:D2}h {1:D2}m {2:D2}s".
    static std::string CountDownText(int64_t now);
    // Whether the UTC date of `stamp` is not that of `now`.
    static bool IsOtherDay(int64_t stamp, int64_t now);

    // The buttons as today's allowance says.
    void CheckShowButton();
    // A new day: the free spin back, no ad spins taken, stamped now and saved.
    void ResetNewDay();
    // The box pictures: the boxes the track has passed open, the rest closed.
    void ResetProgress();

    // Whether the table can run the wheel; a panel without one stays closed.
    bool HasPlayableData() const { return playable_; }
    bool IsSpinning() const { return _isStarted; }
    // The ad spin waits for its video.
    bool IsWaitingForAd() const { return adPending_; }

private:
    int GetIndexAngle() const;
    void TurnWheel(SpinKind kind);
    void GiveAwardByAngle();
    void GiveMileStoneReward(int box);
    void SetProgressViews(int progress);
    void CountDownStep();
    engine::Routine CountDown();
    // The developer shortcut that puts the wheel building back to level 1 (developer-tools builds, testers).
    void CheckDeveloperKey();
    int AdsQuota() const;

    engine::RoutineHandle countDown_;
    engine::Tween scale_;
    bool initialized_ = false;
    bool playable_ = false;
    bool adPending_ = false;
};

} // namespace game
