// The frame-rate read-out: its colour bands, its text and its half-second averaging.
#include "devtools/FPSDisplay.h"
#include "engine/scene/Time.h"
#include "support/EngineFixture.h"

#include <vector>

namespace {

using game::FPSDisplay;

// Checks the band and text helpers by direct calls, then runs a display for real. There the
// display and its text share one object, the test links them through txtFPS, and stepped frames of
// a sixtieth of a second drive the averaging. The time scale is changed on the way to separate
// game time from real frames.
class FPSDisplayTest : public testsupport::EngineFixture {};

TEST_F(FPSDisplayTest, ColourBandsChangeAtTenAndThirty) {
    struct Case {
        float fps;
        engine::Color color;
    };
    // Values on both sides of each limit show that the limit itself belongs to the faster band.
    const std::vector<Case> cases = {
        {0, FPSDisplay::SLOW_COLOR},      {9.99f, FPSDisplay::SLOW_COLOR}, {10, FPSDisplay::FAIR_COLOR},
        {29.99f, FPSDisplay::FAIR_COLOR}, {30, FPSDisplay::SMOOTH_COLOR},  {120, FPSDisplay::SMOOTH_COLOR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FPSDisplay::ColorFor(c.fps), c.color) << c.fps;
    EXPECT_EQ(FPSDisplay::SLOW_COLOR, (engine::Color{1, 0, 0}));
    EXPECT_EQ(FPSDisplay::FAIR_COLOR, (engine::Color{1, 0.92156863f, 0.015686275f}));
    EXPECT_EQ(FPSDisplay::SMOOTH_COLOR, (engine::Color{0, 1, 0}));
    // Two decimals, rounded and padded.
    EXPECT_EQ(FPSDisplay::TextFor(9.994f), "9.99 FPS");
    EXPECT_EQ(FPSDisplay::TextFor(60), "60.00 FPS");
}

TEST_F(FPSDisplayTest, WritesTheAverageOfEachIntervalAndFreezesWhilePaused) {
    auto* go = engine::GameObject::Create("fps");
    auto* text = go->AddComponent<engine::Text>();
    auto* display = go->AddComponent<FPSDisplay>();
    display->txtFPS = text;
    Frames(1);
    EXPECT_TRUE(text->text->empty()) << "nothing before the first interval ends";
    // Thirty frames in half a second make 60.
    engine.RunSeconds(0.5);
    EXPECT_EQ(text->text, "60.00 FPS");
    EXPECT_EQ(text->color, FPSDisplay::SMOOTH_COLOR);

    // Slowed time still measures real frames; stopped time measures nothing and writes nothing.
    engine::Time::SetTimeScale(0.5);
    // Emptied so that the next text can only come from a new interval.
    text->text = std::string();
    engine.RunSeconds(1.1); // one interval of game time is a second of real time
    EXPECT_EQ(text->text, "60.00 FPS");
    engine::Time::SetTimeScale(0);
    text->text = std::string();
    // Frames already counted in the unfinished interval stay as they are during the pause.
    const int32_t counted = display->frames;
    engine.RunSeconds(2);
    EXPECT_TRUE(text->text->empty());
    EXPECT_EQ(display->frames, counted) << "paused frames are not counted";
}

} // namespace
