// The pack list ("iap_packs"): every look-up is by pack name, the first pack of a name wins.
#pragma once

#include "engine/serial/RecordFields.h"
#include "liveops/purchases/Pack.h"

#include <string>
#include <vector>

namespace game {

struct Packs {
    std::vector<Pack> packs;

    const Pack* GetPackByName(const std::string& packName) const {
        for (const Pack& pack : packs) {
            if (pack.name == packName) return &pack;
        }
        return nullptr;
    }
    // 0 for a name without a pack.
    int GetPackLifeTime(const std::string& packName) const {
        const Pack* pack = GetPackByName(packName);
        return pack != nullptr ? pack->lifeTime : 0;
    }

    bool operator==(const Packs&) const = default;
    ENGINE_FIELDS(Packs, packs)
};

} // namespace game
