// The shared timed-collect rule: time left, skip price, countdown texts and the paid skip.
#include "objects/buildings/TimedCollect.h"

#include "core/clock/TimeManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/save/PlayerPrefController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/Seam.h"
#include "ui/framework/seams/IShortfallPaths.h"

#include <cmath>
#include <cstdio>

namespace game {

// Turns a saved start stamp and a duration into the seconds left, and derives the skip price, the
// texts and the payment from that one number. Callers compute the time left once and pass it on,
// so the icon, price and countdown of one Refresh agree. The sum is done unsigned because signed
// overflow is undefined in C++; for example, start 1000, duration 600 and now 1200 leave 400.
int32_t TimedCollect::TimeLeft(int32_t start, int32_t duration, int32_t now) {
    // The stamps are 32-bit signed and the rule is their own arithmetic: a corrupt stamp near the limit wraps
    // as it always did instead of being undefined.
    const uint32_t left =
        static_cast<uint32_t>(start) + static_cast<uint32_t>(duration) - static_cast<uint32_t>(now);
    return static_cast<int32_t>(left);
}

int32_t TimedCollect::TimeLeft(int32_t start, int32_t duration) {
    return TimeLeft(start, duration, TimeManager::UnixTimeNow());
}

int TimedCollect::SkipPrice(int32_t timeLeft) {
    if (IsFreeSkip(timeLeft)) return 0;
    // The division is done in float so that ceil sees the fraction: 31 s costs 1 gem, 300 s still
    // 1, and 301 s costs 2.
    return static_cast<int>(std::ceil(static_cast<float>(timeLeft) / SECONDS_PER_GEM));
}

std::string TimedCollect::CountDownText(int32_t timeLeft) {
    const int32_t left = timeLeft < 0 ? 0 : timeLeft;
    // Roomy enough for the largest input: 2147483647 s prints as "596523h14m".
    char text[32];
    // Both comparisons are strict, so exactly 3600 s still reads in minutes. Above that the
    // seconds are dropped: 3661 s gives "1h01m", while 61 s gives "1m01s".
    if (left > 3600)
        std::snprintf(text, sizeof text, "%dh%02dm", left / 3600, (left % 3600) / 60);
    else if (left > 60)
        std::snprintf(text, sizeof text, "%dm%02ds", left / 60, left % 60);
    else
        std::snprintf(text, sizeof text, "%ds", left);
    return text;
}

std::string TimedCollect::PriceText(int32_t timeLeft) {
    if (IsFreeSkip(timeLeft)) return GameUtils::GetTranslateText(FREE_KEY);
    return std::to_string(SkipPrice(timeLeft));
}

void TimedCollect::Refresh(int32_t timeLeft, engine::GameObject* iconGem, engine::Text* textGem,
                           engine::Text* textCountDown) {
    if (iconGem != nullptr) iconGem->SetActive(!IsFreeSkip(timeLeft));
    if (textGem != nullptr) textGem->text = PriceText(timeLeft);
    if (textCountDown != nullptr) textCountDown->text = CountDownText(timeLeft);
}

TimedCollect::SkipPayment TimedCollect::PaySkip(int32_t timeLeft, const std::string& source) {
    if (IsFreeSkip(timeLeft)) return SkipPayment::Free;
    const int price = SkipPrice(timeLeft);
    // A balance equal to the price is enough. This branch returns before the log and the
    // deduction, so a refused skip costs nothing.
    if (DataWrapperItem::Gem() < price) {
        PlayerPrefController::SetDemandIAP(DEMAND_FINISH_TIME);
        if (IShortfallPaths* hud = Seam<IShortfallPaths>::Instance()) hud->OnClickAddGem();
        return SkipPayment::NotEnoughGems;
    }
    GameUtils::LogCurrencySpend(DataWrapperItem::GEM, source, price);
    DataWrapperItem::SetGem(DataWrapperItem::Gem() - price);
    return SkipPayment::Paid;
}

} // namespace game
