// The saved counter of one ad placement: views on the day of the last counted view, and its moment.
#pragma once

#include "data/records/sheets/AdsSetting.h"
#include "engine/serial/RecordFields.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace game {

struct AdsData {
    std::string adsName;
    int adsCount = 0;
    double adsTimeStamp = 0; // Unix seconds; 0: none

    AdsData() = default;
    explicit AdsData(std::string name)
        : adsName(std::move(name)) {}

    // A counter of an earlier UTC day starts over; then the quota and the cooldown decide.
    bool CanShowAds(const AdsSetting& rule, int64_t now) {
        if (UtcDay(static_cast<double>(now)) != UtcDay(adsTimeStamp)) {
            adsCount = 0;
            adsTimeStamp = 0;
        }
        if (adsCount >= rule.adsQuota) return false;
        return static_cast<double>(now) - adsTimeStamp >= static_cast<double>(rule.adsCooldown);
    }
    void OnShowAds(int64_t now) {
        ++adsCount;
        adsTimeStamp = static_cast<double>(now);
    }
    // Seconds of cooldown left, never below 0.
    int GetAdsCooldownSecond(const AdsSetting& rule, int64_t now) const {
        const double left = adsTimeStamp + rule.adsCooldown - static_cast<double>(now);
        return left > 0 ? static_cast<int>(left) : 0;
    }
    // Minutes of cooldown left, at least 1.
    int GetAdsCooldown(const AdsSetting& rule, int64_t now) const {
        const double minutes = (adsTimeStamp + rule.adsCooldown - static_cast<double>(now)) / 60.0;
        const auto whole = static_cast<int64_t>(std::trunc(minutes));
        return whole < 1 ? 1 : static_cast<int>(whole);
    }

    static int64_t UtcDay(double unixSeconds) {
        return static_cast<int64_t>(std::floor(unixSeconds / 86400.0));
    }

    bool operator==(const AdsData&) const = default;
    ENGINE_FIELDS(AdsData, adsName, adsCount, adsTimeStamp)
};

} // namespace game
