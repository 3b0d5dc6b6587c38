// Internal: the running state of a tween or sequence. Game code uses Tween, Sequence and Tweens.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class LoopType {
    Restart, // every loop starts again from the start values
    Yoyo,    // every other loop plays backwards
};

// Which clock a tween follows: game time stops with the time scale, real time does not.
enum class TweenClock { Game, Real };

// What stopping does to the stopped tweens.
enum class TweenEnd {
    Stop,     // stay where they are; no completion callback
    Complete, // jump to the final values and run the completion callbacks
};

struct TweenState;

// What a single tween drives: captures start values when it starts and applies eased progress.
class Tweener {
public:
    virtual ~Tweener() = default;
    // Reads the start values from the target; `relative` makes the end values offsets from them.
    virtual void Begin(bool relative) = 0;
    // Applies eased progress (0 = start values, 1 = end values exactly; back curves go beyond).
    virtual void Apply(double eased) = 0;
    // Length of the change, for tweens timed by speed (called after Begin).
    virtual double Length() const { return 0; }
    // A restarting loop goes back to its start (path tweens report their way-points again).
    virtual void Rewind() {}

    TweenState* owner = nullptr; // set when the tween is made; for per-way-point callbacks
};

struct TweenState : std::enable_shared_from_this<TweenState> {
    virtual ~TweenState() = default;

    // Configuration.
    double duration = 0; // one loop, seconds; a speed when speedBased
    double delay = 0;
    int loops = 1; // -1: without end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    TweenClock clock = TweenClock::Game;
    bool relative = false;
    bool speedBased = false;
    TweenTarget target;
    std::string_view property;        // names the driven value within the target ("position", "alpha")
    std::unique_ptr<Tweener> tweener; // none for sequences

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::function<void(int)> onWaypoint;

    // Progress.
    double position = 0;  // on the own timeline: delay, then the loops
    int loop = 0;         // index of the loop being played
    bool started = false; // start values read
    bool completed = false;
    bool killed = false; // removed, or about to be
    bool nested = false; // driven by a sequence, not by the manager
    bool paused = false;
    int64_t createdFrame = 0; // advances from the frame after creation, so no frame is counted twice

    bool IsSequence() const { return tweener == nullptr; }
    // Seconds of one loop; speed-based tweens know it only once started.
    virtual double LoopDuration() const;
    // Delay plus every loop; -1 without end.
    double TotalDuration() const;
    bool TargetAlive() const { return target.IsAlive(); }

    // Moves to `newPosition` on the own timeline, applying values and running callbacks on the way.
    // Returns false when the target turned out to be gone (the tween must end silently).
    bool GoTo(double newPosition);
    // Back to the very beginning without callbacks (a restarting sequence rewinds its children).
    virtual void Reset();
    // Jumps to the end of the last loop (or of the current one, without end) as GoTo would.
    void Finish();
    // Whether stopping by `target` (and `property`, when given) concerns this tween.
    virtual bool Involves(const TweenTarget& key, std::string_view onlyProperty) const;
    // Marks this tween, and a sequence's steps, as ended.
    virtual void MarkKilled() { killed = true; }

protected:
    virtual void OnBegin();
    virtual void Render(double local, int loopIndex, bool forward);
    virtual void OnLoopRestart();
};

} // namespace engine
