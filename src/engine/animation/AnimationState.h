// Which animations a skeleton plays: one current entry per track plus a queue behind it, advanced by
// its owner each frame, raising start, complete, end and event notices.
#pragma once

#include "engine/animation/SkeletonData.h"
#include "engine/animation/TrackEntry.h"
#include "engine/base/Event.h"

#include <string_view>
#include <vector>

namespace engine {

class AnimationState {
public:
    explicit AnimationState(SkeletonDataPtr data = nullptr)
        : data_(std::move(data)) {}

    const SkeletonDataPtr& data() const { return data_; }
    // A new asset: every track is cleared.
    void SetData(SkeletonDataPtr data);

    // Scales every track's time; 0 freezes the skeleton.
    float timeScale = 1;

    // Replaces what plays on `track` (its queue is dropped) with the named animation from its start,
    // even when that animation is the current one. None, with an error log, for an unknown name.
    TrackEntryPtr SetAnimation(int track, std::string_view animation, bool loop);
    // Queues the animation behind the last entry of `track` (at once when the track is empty). A delay
    // above 0 counts from the start of the entry before it; 0 or less counts from that entry's end (its
    // next loop end when it loops), so 0 follows on directly.
    TrackEntryPtr AddAnimation(int track, std::string_view animation, bool loop, double delay);
    TrackEntryPtr GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    // Advances every track by `seconds` (before time scales). Entries set or queued during the current
    // frame start counting in the next one, so an animation completes exactly its duration after the call
    // that set it, wherever that call sits in the frame.
    void Update(double seconds);

    Event<TrackEntry&> startNotice;
    Event<TrackEntry&> completeNotice;
    Event<TrackEntry&> endNotice;
    Event<TrackEntry&, const AnimationEvent&> eventNotice;

private:
    struct Track {
        TrackEntryPtr current;
        std::vector<TrackEntryPtr> queue;
    };
    TrackEntryPtr MakeEntry(int track, std::string_view animation, bool loop, const char* what);
    Track& TrackAt(int track);
    void End(const TrackEntryPtr& entry);
    void Start(const TrackEntryPtr& entry);
    // Plays `delta` seconds of the entry's own time, raising its events and completions.
    void Play(const TrackEntryPtr& entry, double delta);
    void AdvanceTrack(std::size_t index, double seconds, int64_t frame);

    SkeletonDataPtr data_;
    std::vector<Track> tracks_;
};

} // namespace engine
