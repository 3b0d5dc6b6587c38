// One animation set or queued on a track of an animation state: its times, loop flag and callbacks.
#pragma once

#include "engine/animation/SkeletonData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class TrackEntry {
public:
    const std::string& animationName() const { return animation_->name; }
    const AnimationData& animation() const { return *animation_; }
    int trackIndex() const { return track_; }
    double duration() const { return animation_->duration; }

    bool loop = false;
    float timeScale = 1;
    // While queued: seconds of the previous entry's track time after which this one takes over.
    // While current: seconds still to wait before its time starts to run.
    double delay = 0;

    // Seconds played since it became current (scaled by its time scale), loops included.
    double trackTime() const { return trackTime_; }
    // Jumps to a track time without raising the events or completions on the way.
    void SetTrackTime(double seconds) { trackTime_ = seconds > 0 ? seconds : 0; }
    // Where in the animation it is: within the current loop, or held at the end when not looping.
    double animationTime() const;
    bool isComplete() const { return completions_ > 0; }
    bool isCurrent() const { return current_; }
    bool hasEnded() const { return ended_; }

    // Per-entry callbacks, run after the state's own notices of the same kind. Complete runs at the end
    // of every loop (once for an entry that does not loop); End when it is replaced or its track cleared.
    std::function<void(TrackEntry&)> onStart, onComplete, onEnd;
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;

private:
    friend class AnimationState;
    const AnimationData* animation_ = nullptr;
    SkeletonDataPtr keep_; // keeps the asset that `animation_` points into
    int track_ = 0;
    double trackTime_ = 0;
    int64_t setFrame_ = -1; // frame in which it was set or queued (it does not advance in that frame)
    int completions_ = 0;
    bool started_ = false;
    bool current_ = false;
    bool ended_ = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

} // namespace engine
