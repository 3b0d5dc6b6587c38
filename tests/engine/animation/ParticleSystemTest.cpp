// Particle effect stand-in: main duration, lifetime after a stop, loops, children, enable and disable.
#include "engine/animation/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Steps effects frame by frame, at 60 frames a second, and checks on which frame they stop
// playing. Effects come from Make(), which can hang one below another to test how calls on a
// parent reach its children. An effect starts by itself when it becomes enabled, so some tests
// first clear it.
class ParticleTest : public testsupport::EngineFixture {
protected:
    ParticleSystem* Make(const char* name, GameObject* parent = nullptr) {
        auto* p = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        return p;
    }
};

TEST_F(ParticleTest, PlaysForItsDelayDurationAndLifetime) {
    struct Case {
        double delay, duration, lifetime;
        int framesPlaying;
    };
    // The frames are the sum of the three times by 60: 0.5 + 1 gives 90, and 0.5 + 0.25 gives 45.
    for (const Case c : {Case{0, 1, 0, 60}, Case{0.5, 1, 0, 90}, Case{0, 0.5, 0.25, 45}}) {
        ParticleSystem* p = Make("fx");
        p->playOnAwake = false;
        p->startDelay = c.delay;
        p->duration = c.duration;
        p->startLifetime = c.lifetime;
        p->Play();
        // Stops one frame short, to pin the end to an exact frame.
        Frames(c.framesPlaying - 1);
        EXPECT_TRUE(p->isPlaying());
        Frames(1);
        EXPECT_FALSE(p->isPlaying()) << c.delay << " " << c.duration << " " << c.lifetime;
    }
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutClearEndsAtOnceAndLoopsRunOn) {
    ParticleSystem* p = Make("fx");
    p->looping = true;
    p->startLifetime = 0.5;
    EXPECT_TRUE(p->isPlaying()); // plays when it becomes enabled
    Frames(300);
    EXPECT_TRUE(p->isEmitting());
    p->Stop();
    EXPECT_FALSE(p->isEmitting());
    // A lifetime of 0.5 is 30 frames, so the last particles are still alive after 29.
    Frames(29);
    EXPECT_TRUE(p->isPlaying());
    Frames(1);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    p->Clear();
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, ChildrenFollowUnlessExcludedAndDisablingClears) {
    ParticleSystem* parent = Make("fx");
    ParticleSystem* child = Make("sparks", parent->gameObject());
    // Clearing the parent also ends the child, which had started on its own.
    parent->Clear();
    EXPECT_FALSE(child->isPlaying());
    parent->Play(ParticleChildren::Exclude);
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // The play that excluded children is not counted.
    EXPECT_EQ(child->playCount(), 2); // once on enable, once with the parent
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

} // namespace
