// The piggy bank's icon on the island's interface: it unlocks with its quest, fills with every gem or energy
// spending up to the target of the "piggy_bank" pack, offers itself for sale when full, may expire after
// its life time, and after an emptying hides for a cooldown. Component of the HUD (its object stays active
// while the icon below it hides).
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "data/records/sheets/PiggyBankData.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace game {

class PiggyController : public engine::Component, public IMessageHandle {
public:
    // The quest whose completion unlocks the piggy during play, whatever the setting names.
    static constexpr const char* LIVE_UNLOCK_QUEST = "q5_01";
    // Set to 1 once the first-full event went out: once per installation.
    static constexpr const char* LOG_KEY = "log_piggy_bank";
    static constexpr const char* GEM = "ss_001";
    static constexpr const char* ENERGY = "ss_000";
    static constexpr float FLIGHT_SECONDS = 1.0f;
    static constexpr float COUNT_UP_DELAY = 1.0f;
    static constexpr float COUNT_UP_STEP = 0.1f;
    static constexpr float COUNT_UP_LONGEST = 3.0f;

    // Template data.
    engine::WeakRef<engine::Text> progressText;
    engine::WeakRef<engine::Text> saleText;
    engine::WeakRef<engine::GameObject> notiIcon;
    engine::WeakRef<engine::GameObject> piggyIcon;
    engine::WeakRef<engine::GameObject> highlight;
    engine::WeakRef<engine::Slider> progressBar;

    // Run time.
    int32_t target = 0;
    engine::Tween addProgressTween;
    bool isAnimActive = false;
    bool isPiggyMax = false;
    PiggyBankData dataConfig;
    int32_t lifeTime = 0;
    int32_t cooldown = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Handle(const Message& message) override;

    // The icon's tap, and the count-up reaching the target.
    void ShowPanel();
    // Piggy gems for one spending of `count` of the currency: count / rate in single precision, rounded to
    // the nearest with halves to even, at least 1.
    int32_t CalculateReward(const std::string& currencySpend, int32_t count) const;
    static int32_t CalculateReward(float rate, int32_t count);
    // Empties and hides the piggy (after a purchase, or at the end of its life).
    void ResetPiggy();

    // Whether the piggy is open to the player: unlocked and not hidden for its cooldown.
    bool IsShown() const;

private:
    void UnlockCheck();
    void LiveUnlock();
    void ReturnStep();
    // False (logged) when the pack gives the piggy no target: it then stays locked.
    bool ReadTarget();
    void Fill(const std::string& id, int32_t amount);
    void Refresh();
    void UpdateProgress();
    void SetUpProgressText();
    void UpdateProgressContinously();
    void ShowShown(int32_t shown);
    void SetIconShown(bool shown);
    void StopTimedRoutines();
    void SaveNow();

    engine::Routine AnimIconIdle();
    engine::Routine CountdownTimeEnd();
    engine::Routine ReturnAfter(float seconds);
    engine::Routine BumpAfter(float seconds);

    BusSubscription language_{this, {ZelMessageType::OnChangeLanguage}};
    BusSubscription quest_{this, {ZelMessageType::OnCompleteQuest}};
    BusSubscription spending_{this, {ZelMessageType::OnConsumeItem}};
    engine::RoutineHandle pulse_;
    engine::RoutineHandle countdown_;
    engine::RoutineHandle bump_;
    engine::RoutineHandle return_;
    bool configRead_ = false;
};

} // namespace game
