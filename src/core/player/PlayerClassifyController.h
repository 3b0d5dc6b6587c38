// The player segment, 0 to 6, from what the player has spent and, for non-payers, from the level; it picks
// the advertisement settings and the interstitial conditions of the segment.
#pragma once

#include "core/container/GameManager.h"
#include "core/player/PlayerClassifyData.h"
#include "platform/PlayerSegment.h"

#include <memory>

namespace game {

// Once started, and while its container lives, it is the segment the game-services reports carry.
class PlayerClassifyController : public GameManager, public PlayerSegment {
public:
    ~PlayerClassifyController() override;

    // Reads the segment table (remote, else shipped), then has the advertisement counters loaded with the
    // settings of the current segment.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(PlayerClassifyController); }

    // Computed on every call from the current spend and level.
    int GetPlayerClassifyLevel() const override;
    // The settings of the current segment; empty (logged) when the table has no row for it.
    AdsSettings GetAdsSettings() const;
    AdsFullCondition GetAdsFullCondition() const;

    // The ladder itself, every comparison strict: spend above the third, second, first money limit gives
    // 6, 5, 4; any spend gives 3; else level above the second, first level limit gives 2, 1; else 0.
    static int Classify(const PlayerClassifyData& data, float spend, int level);

    PlayerClassifyData playerClassifyData;

private:
    // The current segment's row; none (logged) when the table is too short.
    const AdsSettings* CurrentAdsSettings() const;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace game
