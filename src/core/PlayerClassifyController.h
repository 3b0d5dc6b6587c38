// The player segment, 0 to 6, from what the player has spent and, for non-payers, from the level.
#pragma once

#include "core/GameManager.h"
#include "core/PlayerClassifyData.h"

namespace game {

class PlayerClassifyController : public GameManager {
public:
    // Reads the segment table (remote, else shipped).
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(PlayerClassifyController); }

    // Computed on every call from the current spend and level.
    int GetPlayerClassifyLevel() const;

    // The ladder itself, every comparison strict: spend above the third, second, first money limit gives
    // 6, 5, 4; any spend gives 3; else level above the second, first level limit gives 2, 1; else 0.
    static int Classify(const PlayerClassifyData& data, float spend, int level);

    PlayerClassifyData playerClassifyData;
};

} // namespace game
