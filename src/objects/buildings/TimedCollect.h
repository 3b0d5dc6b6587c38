// The rule every timed reward of the island shares: a saved start stamp and a duration give the time left,
// the wait can be skipped for gems (for nothing in its last half minute), and the countdown reads the same
// everywhere. Buildings, animals, farm plots and decorations keep their own stamps and call these.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class TimedCollect {
public:
    // At or below this many seconds left the skip costs nothing.
    static constexpr int32_t FREE_SKIP_SECONDS = 30;
    // Each started block of this many seconds left costs one gem.
    static constexpr float SECONDS_PER_GEM = 300.0f;
    // What the gem offer is told the player wanted when a skip was short of gems.
    static constexpr const char* DEMAND_FINISH_TIME = "finish_time";
    // The translation key of the price text of a free skip.
    static constexpr const char* FREE_KEY = "Free";

    // L = S + D - now, in the wrapping 32-bit arithmetic of the saved stamps. Counting down while above 0.
    static int32_t TimeLeft(int32_t start, int32_t duration, int32_t now);
    // The same at the game clock's now.
    static int32_t TimeLeft(int32_t start, int32_t duration);

    // 0 while L <= FREE_SKIP_SECONDS, else ceil(L / 300) computed in single precision.
    static int SkipPrice(int32_t timeLeft);
    static bool IsFreeSkip(int32_t timeLeft) { return timeLeft <= FREE_SKIP_SECONDS; }

    // "6h00m" above an hour, "60m00s" above a minute, "60s" / "7s" from a minute down (0 below 0).
    static std::string CountDownText(int32_t timeLeft);
    // The price as a decimal number, or the translation of "Free" from 30 s down.
    static std::string PriceText(int32_t timeLeft);
    // One refresh of a countdown display: the gem icon shows exactly while the skip costs gems. Any part
    // may be missing.
    static void Refresh(int32_t timeLeft, engine::GameObject* iconGem, engine::Text* textGem,
                        engine::Text* textCountDown);

    enum class SkipPayment {
        Free,         // nothing paid or logged: end the wait
        Paid,         // the gems were taken and logged under `source`: end the wait
        NotEnoughGems // nothing changed but the demand preference; the gem offer was opened
    };
    // The payment of a skip, before the caller ends its wait: with L <= 30 nothing; otherwise the price is
    // taken from the gems and logged as spent with `source` ("reduce_time_" + id, "reduce_time_animal",
    // "reduce_time_farm"), or, with too few gems, `DemandIAP` becomes "finish_time" and the gem shortfall
    // path opens.
    static SkipPayment PaySkip(int32_t timeLeft, const std::string& source);
};

} // namespace game
