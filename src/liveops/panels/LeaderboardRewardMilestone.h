// One score milestone on the ranking board's bar: its reward's icon and amount, a highlight while it is
// reached and not claimed, and a tick, dimmed and deaf to taps once claimed. Component of the marker
// template.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "liveops/events/EventTexts.h"

#include <cstdint>
#include <functional>

namespace game {

class LeaderboardRewardMilestone : public engine::Component {
public:
    static constexpr float CLAIMED_ALPHA = 0.5f;

    // Template data.
    engine::WeakRef<engine::GameObject> highlight;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::GameObject> tick;
    engine::WeakRef<engine::CanvasGroup> canvasGroup;

    int32_t Index = 0;
    MilestoneInfo Milestone;
    std::function<void(LeaderboardRewardMilestone&)> onClick;

    void Init(const MilestoneInfo& milestone, int32_t index,
              std::function<void(LeaderboardRewardMilestone&)> click);
    void SetClaim(bool claimed, bool reachScore);
    void OnClick();
};

} // namespace game
