// The figure's heading and working offsets, for the worker and both story characters.
#include "core/pool/AnimatorSkeletonController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "world/characters/Character.h"
#include "world/characters/CharacterGrayson.h"
#include "world/characters/CharacterSupporting.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Checks which way a character's figure faces for a movement direction and where it stands for a
// piece of work. A character component sits on a root object and drives an animator on a child;
// the tests call the character and read the child's x scale and "DirectionY" value back. The
// helpers read the figure made last, so a character's results must be checked before the next one
// is made.
class CharacterPoseTest : public testsupport::EngineFixture {
protected:
    template <class T> T* Make() {
        auto* root = engine::GameObject::Create("Worker");
        T* character = root->AddComponent<T>();
        auto* figure = engine::GameObject::Create("Figure", root);
        figure->AddComponent<engine::Animator>();
        character->anim = figure->AddComponent<AnimatorSkeletonController>();
        // The earlier characters stay in the scene; just this pointer moves on to the new figure.
        figure_ = figure;
        return character;
    }
    float ScaleX() const { return figure_->transform().localScale.x; }
    float DirectionY() const { return figure_->GetComponent<engine::Animator>()->GetFloat("DirectionY"); }
    engine::GameObject* figure_ = nullptr;
};

// The worker's scale depends on x alone: -1 when x is above 0, otherwise 1.
TEST_F(CharacterPoseTest, HeadingsOfTheWorkerAndTheStoryCharacters) {
    struct Case {
        engine::Vector3 direction;
        float directionY;
        float worker; // the worker and the supporting character
        float grayson;
    };
    // Grayson's scale is 1 when "right" (x above 0) and "up" ("DirectionY" above 0) are both true
    // or both false, otherwise -1. Straight up is up but not right, so -1. In the last row
    // 0.000001 becomes 0.1, a factor of 100000, which takes 0.5 far past the clamp at 1.
    const Case cases[] = {
        {{1, 0.5f, 0}, 1, -1, 1},         // right and up
        {{1, -0.5f, 0}, -1, -1, -1},      // right and down
        {{-1, 0.5f, 0}, 1, 1, -1},        // left and up
        {{-1, -0.5f, 0}, -1, 1, 1},       // left and down
        {{0, 0.5f, 0}, 1, 1, -1},         // straight up: x = 0 keeps the worker unmirrored
        {{1, 0, 0}, 0, -1, -1},           // level: "DirectionY" 0 counts as not up
        {{1, 0.000001f, 0}, 0.1f, -1, 1}, // a tiny vertical part is scaled, then clamped
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.direction.x) + "," + std::to_string(c.direction.y);
        Make<Character>()->ChangePose(c.direction);
        EXPECT_NEAR(DirectionY(), c.directionY, 1e-4) << label;
        EXPECT_EQ(ScaleX(), c.worker) << "worker " << label;
        Make<CharacterSupporting>()->ChangePose(c.direction);
        EXPECT_EQ(ScaleX(), c.worker) << "supporting " << label;
        Make<CharacterGrayson>()->ChangePose(c.direction);
        EXPECT_EQ(ScaleX(), c.grayson) << "grayson " << label;
        EXPECT_NEAR(DirectionY(), c.directionY, 1e-4) << label;
    }
}

TEST_F(CharacterPoseTest, WorkOffsetsFollowTheSideOfTheTarget) {
    Character* worker = Make<Character>();
    worker->TargetPos = {0, 0}; // world x 0 without a grid
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Chop, -1), (engine::Vector3{0.5f, 0.1f, 0}));
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Chop, 1), (engine::Vector3{-0.5f, 0.5f, 0}));
    // Equality falls on the side of the larger values: 0 against the target's 0 gives the same
    // offset as 1.
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Chop, 0), (engine::Vector3{-0.5f, 0.5f, 0}));
    // From here on the second argument stays 3, so the results differ by animation alone.
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Farm, 3), (engine::Vector3{0, 0.24f, 0}));
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Idle, 3), (engine::Vector3{0, 0.24f, 0}));
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Dig, 3), (engine::Vector3{0, 0.5f, 0}));
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Walk, 3), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(worker->GetPos(PlayerAnimation::Eat, 3), (engine::Vector3{0, 0, 0}));
}

} // namespace
