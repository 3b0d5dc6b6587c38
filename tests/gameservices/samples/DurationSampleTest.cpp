// The duration sample: S starts the task timer, C shows its seconds, E ends it.
#include "ClientFixture.h"

#include "engine/input/InputSimulator.h"
#include "gameservices/samples/VornDurationSample.h"

#include <gtest/gtest.h>

namespace vorntest {
namespace {

// Drives the sample with simulated keys and reads what it did from the log. Press steps one frame
// with the key down and one after release, so a press spans two updates.
class DurationSampleTest : public ClientFixture {
protected:
    void Press(engine::KeyCode key) {
        engine::InputSimulator::KeyDown(key);
        Frames(1);
        engine::InputSimulator::KeyUp(key);
        Frames(1);
    }
};

TEST_F(DurationSampleTest, KeysDriveTheFirstTasksTimer) {
    MakeClient();
    auto* sample = engine::GameObject::Create("Sample")->AddComponent<Vorn::VornDurationSample>();
    Frames(1);
    EXPECT_TRUE(log.Contains(dataFolder().string()));

    Press(engine::KeyCode::S);
    EXPECT_TRUE(log.Contains("Start Quest: quest_1"));
    // Just over three seconds, so the whole-second text reads 3s.
    engine.RunSeconds(3.05);
    Press(engine::KeyCode::C);
    EXPECT_TRUE(log.Contains("Done Quest: quest_1 - 3s"));
    Press(engine::KeyCode::E);
    // After E the same line reads 0s: the elapsed time is gone.
    EXPECT_TRUE(log.Contains("Done Quest: quest_1 - 0s"));
    EXPECT_EQ(sample->taskIndex, 3);

    engine.SetPaused(true);
    EXPECT_TRUE(log.Contains("OnApplicationPause: True"));
}

} // namespace
} // namespace vorntest
