// The scene marker of a quest zone: the quest it reports and what the scene does when a character reaches
// it. The find arrow points at it by quest id; the reach report itself comes with the quest list's own step.
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class QuestZoneComplete : public engine::Component {
public:
    // Scene data.
    std::string questId;
    std::vector<std::function<void()>> onCharacterHitCollider;
};

} // namespace game
