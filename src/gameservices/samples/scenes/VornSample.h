// The sample that exercises every client call: profile reads, every analytics log, server time, a gift
// code, the mailbox, invites, boards and seasons from one button; ranking events and a stopwatch from
// the keyboard. Every id and value is a fixed test value; results go to the log.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <functional>

namespace Vorn::Samples {

class VornSample : public engine::Component {
public:
    // The ranking event the Escape key posts scores to.
    static constexpr const char* TEST_EVENT_ID = "sample_event";
    // The value the sample submits to input mails.
    static constexpr const char* TEST_EMAIL = "sample.player@example.com";
    static constexpr const char* TRIGGER_POINT = "level7";
    static constexpr const char* WATCH_KEY = "map_1";

    // The next score Escape sends.
    std::int32_t score = 700;

    void Awake() override;
    // Fetches the configuration, applies its environment and logs in.
    void Start() override;
    // One key per frame: Escape, Backspace, Return, S, E.
    void Update() override;
    void OnDestroy() override;

    // The button: every client call in turn, each answer logged when it arrives.
    void Sample();

    // Posts `score` to the test event through the score throttle, then counts it up.
    void OnEscape();
    // The level event of the trigger point, and the timeline events with their boards.
    void OnBackspace();
    // The finished progress and timeline events, each claimed at once and once more 3 s later.
    void OnReturn();

private:
    engine::Routine After(double seconds, std::function<void()> action);
    void ClaimFinishedProgress(const std::string& eventId);
    void ClaimFinishedTimeline(const std::string& eventId);

    std::uint64_t maintainToken_ = 0;
    bool subscribed_ = false;
};

} // namespace Vorn::Samples
