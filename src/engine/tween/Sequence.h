// A timeline of tweens and callbacks played as one tween: appended steps follow each other, joined
// steps run alongside the previous one.
#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct SequenceState final : TweenState {
    struct Step {
        double at = 0;                     // start on the sequence's timeline (seconds)
        std::shared_ptr<TweenState> tween; // or none for a callback
        std::function<void()> callback;
        bool fired = false; // the callback ran in this loop
    };
    std::vector<Step> steps;
    double length = 0;
    double lastStart = 0; // where Join places its step

    SequenceState() { ease = Ease::Linear; }
    double LoopDuration() const override { return length; }
    void Reset() override;
    bool Involves(const TweenTarget& key, std::string_view onlyProperty) const override;
    void MarkKilled() override;

protected:
    void Render(double local, int loopIndex, bool forward) override;
    void OnLoopRestart() override;
};

class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceState>& state)
        : TweenControl(state) {}

    // Steps can be added until the sequence starts. A step must be a tween that has not started, is not
    // in another sequence and does not loop without end; anything else is refused with an error log.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence) { return Append(sequence.AsTween()); }
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence) { return Join(sequence.AsTween()); }
    Sequence& Insert(double at, const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double at, std::function<void()> callback);

    // One loop, seconds.
    double Duration() const;
    Tween AsTween() const { return Tween(state_.lock()); }
    operator Tween() const { return AsTween(); } // NOLINT: a sequence is a tween

private:
    enum class Place { End, WithPrevious, At, Front };
    Sequence& Add(Place place, double at, const Tween& tween);
    Sequence& AddCallback(double at, std::function<void()> callback);
    std::shared_ptr<SequenceState> Lock(const char* what) const;
};

} // namespace engine
