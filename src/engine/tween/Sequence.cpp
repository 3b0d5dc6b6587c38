// Sequences: their steps are nested tweens that the sequence, not the manager, moves along.
#include "engine/tween/Sequence.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Builds a timeline of tweens and callbacks and plays it by setting its steps to a point in time.
// The editing methods go through Lock, which refuses a sequence that has ended or started, then
// add a step or shift the timeline while keeping the steps sorted and the length up to date.
// Render turns the loop's local time into a timeline position and moves the steps there, while
// resets, kills and target queries are passed down to the nested tweens.
constexpr double kEpsilon = 1e-6;

// Steps play in timeline order; among equal starts, in the order they were added.
void SortSteps(std::vector<SequenceState::Step>& steps) {
    std::stable_sort(steps.begin(), steps.end(),
                     [](const SequenceState::Step& a, const SequenceState::Step& b) { return a.at < b.at; });
}
} // namespace

void SequenceState::Render(double local, int loopIndex, bool forward) {
    // Odd yoyo loops play the timeline mirrored: with length 3, local time 1 in loop 1 is position
    // 2.
    const bool reversed = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    const double at = reversed ? length - local : local;
    // Moving forward through a mirrored loop runs the timeline backward, and moving backward
    // through it runs it ahead.
    const bool ahead = forward != reversed;
    const std::size_t count = steps.size();
    // Forward, later steps apply last, so a step that starts where another ends reads its end values;
    // backward, the earlier steps have the last word.
    for (std::size_t n = 0; n < count && !killed; ++n) {
        Step& step = steps[ahead ? n : count - 1 - n];
        if (step.tween) {
            if (step.tween->killed) continue;
            // The step gets time relative to its own start: position 1.5 with a start of 2 is
            // -0.5.
            if (!step.tween->GoTo(at - step.at)) step.tween->killed = true; // its target went: silently
        } else if (ahead) {
            if (!step.fired && at >= step.at - kEpsilon) {
                // Marked before the call, so a callback that leads back into Render does not run
                // twice.
                step.fired = true;
                if (step.callback) step.callback();
            }
        } else if (at < step.at - kEpsilon) {
            step.fired = false;
        }
    }
}

void SequenceState::OnLoopRestart() {
    // Last to first, so where steps share a target the earliest one is reset last.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (it->tween && !it->tween->killed) it->tween->Reset();
        it->fired = false;
    }
}

void SequenceState::Reset() {
    TweenState::Reset();
    OnLoopRestart();
}

bool SequenceState::Involves(const TweenTarget& key, std::string_view onlyProperty) const {
    if (TweenState::Involves(key, onlyProperty)) return true;
    // A sequence that drives the target through a step counts too, or stopping the target's tweens
    // would leave the sequence moving it.
    for (const auto& step : steps) {
        // The call is virtual, so a nested sequence searches its own steps in turn.
        if (step.tween && !step.tween->killed && step.tween->Involves(key, onlyProperty)) return true;
    }
    return false;
}

void SequenceState::MarkKilled() {
    killed = true;
    for (auto& step : steps) {
        if (step.tween) step.tween->MarkKilled();
    }
}

// Gives the state for editing, or null after logging which method was refused. The shared pointer
// keeps the state alive during the edit.
std::shared_ptr<SequenceState> Sequence::Lock(const char* what) const {
    auto state = std::static_pointer_cast<SequenceState>(state_.lock());
    if (!state || state->killed) {
        Log::Error(std::string("Sequence.") + what + ": the sequence has ended");
        return nullptr;
    }
    if (state->started) {
        Log::Error(std::string("Sequence.") + what + ": the sequence has already started");
        return nullptr;
    }
    return state;
}

Sequence& Sequence::Add(Place place, double at, const Tween& tween) {
    // Indexed by the value of Place, so the two orders must match.
    static constexpr const char* kNames[] = {"Append", "Join", "Insert", "Prepend"};
    const char* what = kNames[static_cast<int>(place)];
    auto self = Lock(what);
    if (!self) return *this;
    auto step = tween.State();
    const char* refusal = nullptr;
    // Must come first, since the checks after it read the step.
    if (!step || step->killed) {
        refusal = "the tween has ended";
    } else if (step.get() == self.get()) {
        refusal = "a sequence cannot contain itself";
    } else if (step->nested) {
        refusal = "the tween is already in a sequence";
    } else if (step->started) {
        refusal = "the tween has already started";
    } else if (step->loops < 0) {
        refusal = "a tween that loops without end cannot be a step";
    } else if (step->speedBased) {
        refusal = "a tween timed by speed has no length until it starts, so it cannot be a step";
    }
    if (refusal != nullptr) {
        Log::Error(std::string("Sequence.") + what + ": " + refusal);
        return *this;
    }
    // Set only after the checks have passed, so a refused tween is not marked as belonging to a
    // sequence.
    step->nested = true;
    const double span = step->TotalDuration();
    double start = 0;
    // Append 2 s, Join 1 s, Append 1 s gives starts 0, 0 and 2, and a length of 3.
    switch (place) {
    case Place::End:
        start = self->length;
        break;
    case Place::WithPrevious:
        start = self->lastStart;
        break;
    case Place::At:
        start = at > 0 ? at : 0;
        break;
    case Place::Front:
        // Everything already placed moves back by the new step's span to make room at 0.
        for (auto& s : self->steps)
            s.at += span;
        self->length += span;
        start = 0;
        break;
    }
    self->steps.push_back({start, step, {}, false});
    SortSteps(self->steps);
    // A Join after Insert or Prepend therefore runs beside that step.
    self->lastStart = start;
    // A joined step lengthens the sequence only if it outlasts it.
    self->length = std::max(self->length, start + span);
    return *this;
}

// Leaves lastStart alone, so a Join after a callback still lines up with the last tween added.
Sequence& Sequence::AddCallback(double at, std::function<void()> callback) {
    auto self = Lock("AppendCallback");
    if (!self) return *this;
    self->steps.push_back({at > 0 ? at : 0, nullptr, std::move(callback), false});
    SortSteps(self->steps);
    self->length = std::max(self->length, at);
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
    return Add(Place::End, 0, tween);
}
Sequence& Sequence::Join(const Tween& tween) {
    return Add(Place::WithPrevious, 0, tween);
}
Sequence& Sequence::Insert(double at, const Tween& tween) {
    return Add(Place::At, at, tween);
}
Sequence& Sequence::Prepend(const Tween& tween) {
    return Add(Place::Front, 0, tween);
}

Sequence& Sequence::AppendInterval(double seconds) {
    // Only the end moves: with length 2, an interval of 0.5 makes the next Append start at 2.5.
    if (auto self = Lock("AppendInterval"); self && seconds > 0) self->length += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    if (auto self = Lock("PrependInterval"); self && seconds > 0) {
        for (auto& s : self->steps)
            s.at += seconds;
        self->length += seconds;
        // Shifted along with the steps, or a later Join would start too early.
        self->lastStart += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto self = state_.lock();
    // A tween appended next starts at this same time, and the stable sort keeps the callback
    // before it. If the state is gone, 0 is passed and Lock reports the error.
    return AddCallback(self ? static_cast<SequenceState&>(*self).length : 0, std::move(callback));
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
    return AddCallback(at, std::move(callback));
}

double Sequence::Duration() const {
    auto self = state_.lock();
    // 0 once the state is gone.
    return self ? self->LoopDuration() : 0;
}

} // namespace engine
