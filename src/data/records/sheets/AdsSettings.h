// One player segment's ad placement rules.
#pragma once

#include "data/records/sheets/AdsSetting.h"
#include "engine/serial/RecordFields.h"

#include <string>
#include <vector>

namespace game {

struct AdsSettings {
    std::vector<AdsSetting> adsSettings;

    // The first rule of the placement; none when the segment does not list it.
    const AdsSetting* GetAdsSetting(const std::string& adsName) const {
        for (const AdsSetting& setting : adsSettings) {
            if (setting.adsName == adsName) return &setting;
        }
        return nullptr;
    }

    bool operator==(const AdsSettings&) const = default;
    ENGINE_FIELDS(AdsSettings, adsSettings)
};

} // namespace game
