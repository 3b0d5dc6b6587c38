// What the four kinds of tutorial step share: the step's number and log id, the guard against a second
// finish, and the completion routine (log the step; at the last step record the tutorial and announce its
// end; advance the holder's state machine). Each kind decides what finishes it and in which order the
// announcement and the advance come.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/Message.h"
#include "core/container/ZelMessageType.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class GameObject;
class StateMachine;
} // namespace engine

namespace game {

class TutorialElement : public engine::Component {
public:
    // Its position among the holder's steps, from 1.
    int StepNumber() const;
    bool IsLastStep() const;
    // The running tutorial's id, "_" and the step number ("tt1_1_3").
    std::string StepLogId() const;

    void OnEnable() override;

protected:
    // False when the step is already finishing: a second tap or message before the next-frame completion
    // would log and advance twice.
    bool BeginFinish();
    // A and B: the step's analytics log; at the last step the tutorial is recorded and saved.
    void LogAndRecord();
    // C: at the last step, OnCompleteTutorial with the holder's id.
    void Announce();
    // D: the holder's machine goes to the next step, or to none after the last.
    void Advance();
    // Hides `shown` and shows it `seconds` of real time later; the wait runs on the step, so a step left
    // early never shows its content afterwards.
    void RevealAfter(engine::GameObject* shown, float seconds);
    // The completion of a tapped step on the next frame: A, B, C, then D.
    void CompleteNextFrame();
    // The completion of a delayed step: A and B on the next frame, D then C `seconds` of real time later.
    void CompleteWithDelayedAdvance(float seconds);

private:
    bool finishing_ = false;
};

// Whether a message finishes (or reveals) an event step waiting with `eventParameter`: every message
// does when the parameter is empty; otherwise one whose leading id differs from it does not, and one
// without data does.
bool MatchesEventParameter(const Message& message, const std::string& eventParameter);

// A step's bus listening while it is active.
class StepListener {
public:
    void Subscribe(IMessageHandle* handler, ZelMessageType type);
    void Unsubscribe();
    bool subscribed() const { return handler_ != nullptr; }

private:
    IMessageHandle* handler_ = nullptr;
    ZelMessageType type_ = ZelMessageType::None;
};

} // namespace game
