// The scene marker of a quest zone: when an unlocked character walks into its collider it reports the
// zone reached (OnReachQuestZone [questId]), counts it and runs what the scene adds. The find arrow points
// at it by quest id.
#pragma once

#include "engine/scene/Component.h"
#include "engine/world2d/ContactListener2D.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class QuestZoneComplete : public engine::Component, public engine::TriggerListener2D {
public:
    // Scene data.
    std::string questId;
    std::vector<std::function<void()>> onCharacterHitCollider;

    // A quest without a sheet row or already completed, a shape without a character, or a character not
    // unlocked yet: nothing is reported.
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace game
