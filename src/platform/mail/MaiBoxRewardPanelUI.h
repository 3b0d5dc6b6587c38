// The parts of the mailbox's reward area (the name is spelled as the panel's scene data spells it).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

#include <string>

namespace game {

class MaiBoxRewardPanelUI : public engine::Component {
public:
    engine::WeakRef<engine::Text> rewardContentText;

    void RenderReward(const std::string& text) {
        if (engine::Text* shown = rewardContentText.Get()) shown->text = text;
    }
};

} // namespace game
