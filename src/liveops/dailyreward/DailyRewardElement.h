// One day cell of the seven-day login reward: its reward's picture and amount, its day caption, and the
// claimable, normal and claimed looks.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"

#include <cstdint>
#include <string>

namespace game {

class DailyRewardElement : public engine::Component {
public:
    // The last cell: the animal, drawn by its own artwork, with no amount.
    static constexpr int32_t ANIMAL_DAY = 6;
    static constexpr const char* CLAIMED_PREF = "daily_reward_day"; // + the day index: 1 once claimed
    static constexpr const char* COUNT_PREF = "count_day_got";

    // Scene data, in order.
    engine::WeakRef<engine::GameObject> highlight; // claimable look
    engine::WeakRef<engine::GameObject> bgDefault; // normal look
    engine::WeakRef<engine::GameObject> mask;      // claimed cover
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> quantity;
    engine::WeakRef<engine::Text> dayText;
    engine::WeakRef<engine::Button> button;
    int32_t index = 0;

    // The day index is the cell's place among its siblings; every cell but the animal's shows its reward.
    void InitData(const CountObject& data);
    // Claimable (`check`) or not; the claimed cover off.
    void Init(bool check);
    // Claims the cell: marked and counted, shown claimed, and OnEarnDailyReward [index] sent.
    void OnClickReward();
    void ShowMask();

    static bool IsClaimed(int32_t day);

private:
    std::uint64_t request_ = 0;
};

} // namespace game
