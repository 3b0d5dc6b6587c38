// Tracks of a skeleton's animation state: hand-over to queued entries with the leftover time, event and
// completion notices per loop.
#include "engine/animation/AnimationState.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// Summed frame times fall just short of whole durations (60 x 1/60 < 1); like the main loop's timers,
// an animation counts as ended within this much of its end.
constexpr double kEpsilon = 1e-6;
// Valid tracks are 0 to 31. MakeEntry refuses the rest before TrackAt can grow the vector.
constexpr int kMaxTracks = 32;
// A long frame over a short looping animation raises at most this many completions; the rest are
// skipped (the time still counts).
constexpr int64_t kMaxLoopsPerUpdate = 1000;
// Bound on hand-overs in one update (queued zero-length entries would otherwise chain without end).
constexpr int kMaxHandOversPerUpdate = 64;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Gives -1 outside a frame. AdvanceTrack holds an entry back only when the frame is 0 or more and
// equals its setFrame_, so an entry set outside a frame counts from the next Update.
int64_t FrameNow() {
    if (!Engine::HasCurrent() || !Engine::Current().InFrame()) return -1;
    return Engine::Current().frameCount();
}

// A throwing entry callback is logged and goes no further, so the hand-over or notice loop that
// called it still finishes.
template <class Fn> void Guarded(const Fn& fn, const char* what) {
    try {
        fn();
    } catch (...) {
        Log::Exception(what, std::current_exception());
    }
}
} // namespace

double TrackEntry::animationTime() const {
    const double d = duration();
    if (d <= 0) return 0;
    // Without looping the time stops at the duration: 3 s into a 2 s animation gives 2.
    if (!loop) return trackTime_ < d ? trackTime_ : d;
    const double local = std::fmod(trackTime_, d);
    // A time just short of a loop end reads as the start of the next loop, in step with Play's
    // loop count: 3.9999999 in a 2 s loop gives 0, not 1.9999999.
    return d - local < kEpsilon ? 0 : local;
}

// Tracks are cleared while the old data is still set, so end callbacks run before the new asset is
// in place.
void AnimationState::SetData(SkeletonDataPtr data) {
    ClearTracks();
    data_ = std::move(data);
}

// Expects an index MakeEntry has accepted. Growing may move every Track, so a reference from here
// must not be used after a callback has run.
AnimationState::Track& AnimationState::TrackAt(int track) {
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return tracks_[static_cast<std::size_t>(track)];
}

TrackEntryPtr AnimationState::MakeEntry(int track, std::string_view animation, bool loop, const char* what) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Error(std::string(what) + ": no track " + std::to_string(track));
        return nullptr;
    }
    if (!data_) {
        Log::Error(std::string(what) + ": the skeleton has no data, cannot play '" + std::string(animation) +
                   "'");
        return nullptr;
    }
    const AnimationData* found = data_->FindAnimation(animation);
    if (!found) {
        Log::Error(std::string(what) + ": animation not found: '" + std::string(animation) +
                   "' in skeleton '" + data_->name + "'");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = found;
    // animation_ points into the skeleton data; sharing ownership here keeps it valid after
    // SetData has swapped the asset.
    entry->keep_ = data_;
    entry->track_ = track;
    entry->loop = loop;
    entry->setFrame_ = FrameNow();
    return entry;
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    // Made before the track is touched: a refused track or name leaves what plays there and its
    // queue as they were.
    TrackEntryPtr entry = MakeEntry(track, animation, loop, "SetAnimation");
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    // Entries waiting in the queue never started: they are dropped without notices.
    for (auto& queued : t.queue)
        queued->ended_ = true;
    t.queue.clear();
    TrackEntryPtr previous = t.current;
    t.current = entry;
    entry->current_ = true;
    // Comes last, with the new entry already in place: an end callback sees it through GetCurrent,
    // and may itself change the tracks, after which `t` could dangle.
    if (previous) End(previous);
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view animation, bool loop, double delay) {
    TrackEntryPtr entry = MakeEntry(track, animation, loop, "AddAnimation");
    if (!entry) return nullptr;
    Track& t = TrackAt(track);
    const TrackEntryPtr last = t.queue.empty() ? t.current : t.queue.back();
    // Nothing to wait behind: the entry is current at once, and AdvanceTrack counts its delay down
    // before starting it.
    if (!last || last->hasEnded()) {
        entry->delay = delay > 0 ? delay : 0;
        t.current = entry;
        entry->current_ = true;
        return entry;
    }
    if (delay <= 0) {
        const double d = last->duration();
        double end = d;
        if (last->loop && d > 0) {
            // The next loop end after the current time. At 4.5 s in a 2 s loop this is 2 * (2 + 1)
            // = 6, so a delay of -0.5 hands over at 5.5. The epsilon makes 3.9999999 count as 4,
            // giving 6 and not a loop end that is already reached.
            end = d * (std::floor((last->trackTime_ + kEpsilon) / d) + 1);
        } else if (last->trackTime_ > d) {
            // The last entry is holding its final pose past its end. Counting from now keeps that
            // held time from being passed to the new entry as leftover.
            end = last->trackTime_;
        }
        delay = end + delay;
        if (delay < 0) delay = 0;
    }
    // For a queued entry the delay is a point on the track time of the entry before it, which is
    // how AdvanceTrack compares it.
    entry->delay = delay;
    t.queue.push_back(entry);
    return entry;
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].current;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = tracks_[static_cast<std::size_t>(track)];
    for (auto& queued : t.queue)
        queued->ended_ = true;
    t.queue.clear();
    // The track is emptied before End raises its notices, so a callback finds no current entry and
    // can set a new one that stays.
    TrackEntryPtr current = std::move(t.current);
    t.current = nullptr;
    if (current) End(current);
}

void AnimationState::ClearTracks() {
    // The size is read again on each pass because end callbacks may add tracks.
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
        ClearTrack(i);
}

void AnimationState::Start(const TrackEntryPtr& entry) {
    entry->started_ = true;
    startNotice.Invoke(*entry);
    if (entry->onStart) Guarded([&] { entry->onStart(*entry); }, "animation start callback");
}

// Runs once per entry. The flags change before the notices, so a callback that leads back here
// returns at once, and Play stops raising for an entry that is no longer current.
void AnimationState::End(const TrackEntryPtr& entry) {
    if (entry->ended_) return;
    entry->ended_ = true;
    entry->current_ = false;
    endNotice.Invoke(*entry);
    if (entry->onEnd) Guarded([&] { entry->onEnd(*entry); }, "animation end callback");
}

void AnimationState::Play(const TrackEntryPtr& entry, double delta) {
    if (delta <= 0) return;
    const double old = entry->trackTime_;
    const double now = old + delta;
    // Stored before any notice, so callbacks read the time already advanced.
    entry->trackTime_ = now;
    const double d = entry->duration();
    const auto& events = entry->animation().events;

    // Raises the events with lo <= time < hi, then (when `completes`) the completion.
    auto raise = [&](double lo, double hi, bool completes) {
        for (const auto& e : events) {
            // An earlier callback may have replaced or cleared this entry; its remaining events
            // are then dropped, and the false result also stops the loop walk below.
            if (!entry->current_) return false;
            if (e.time < lo || e.time >= hi) continue;
            eventNotice.Invoke(*entry, e);
            if (entry->onEvent) Guarded([&] { entry->onEvent(*entry, e); }, "animation event callback");
        }
        if (!completes || !entry->current_) return entry->current_;
        ++entry->completions_;
        completeNotice.Invoke(*entry);
        if (entry->onComplete) Guarded([&] { entry->onComplete(*entry); }, "animation complete callback");
        return entry->current_;
    };

    if (d <= 0) {
        // Nothing to play: it completes once.
        if (entry->completions_ == 0) raise(-kInfinity, kInfinity, true);
        return;
    }
    if (!entry->loop) {
        if (entry->completions_ > 0) return; // holds its last pose
        const bool reached = now >= d - kEpsilon;
        // Each span starts where the one before ended, so an event fires once: going from 0.5 to
        // 0.6 covers 0.500001 up to 0.600001, the span before having taken 0.5 itself. The first
        // span has no lower bound, to include events at 0, and the last no upper one, to include
        // events at the very end.
        raise(old > 0 ? old + kEpsilon : -kInfinity, reached ? kInfinity : now + kEpsilon, reached);
        return;
    }
    int64_t oldLoop = static_cast<int64_t>(std::floor((old + kEpsilon) / d));
    const int64_t newLoop = static_cast<int64_t>(std::floor((now + kEpsilon) / d));
    bool firstSpan = true;
    if (newLoop - oldLoop > kMaxLoopsPerUpdate) {
        oldLoop = newLoop - kMaxLoopsPerUpdate;
        // The old time lies in a skipped loop, so the first loop still raised must take all its
        // events.
        firstSpan = false;
    }
    // From 0.9 to 2.3 in a 1 s loop: loop 0 raises its events after 0.9 and completes, loop 1
    // raises all and completes, loop 2 raises those up to 0.3 and does not complete.
    for (int64_t loop = oldLoop; loop <= newLoop; ++loop) {
        const double base = static_cast<double>(loop) * d;
        const double lo = (firstSpan && loop == oldLoop && old > 0) ? old - base + kEpsilon : -kInfinity;
        const double hi = loop < newLoop ? kInfinity : now - base + kEpsilon;
        if (!raise(lo, hi, loop < newLoop)) return;
    }
}

void AnimationState::AdvanceTrack(std::size_t index, double seconds, int64_t frame) {
    // A copy, not a reference: it keeps the entry alive when a callback replaces it or resizes the
    // tracks.
    TrackEntryPtr current = tracks_[index].current;
    if (!current) return;
    if (frame >= 0 && current->setFrame_ == frame) return;
    double delta = seconds * current->timeScale;
    // An entry not yet started passes even with no time to play, so its start notice comes while
    // time is frozen, unless a delay is still open.
    if (delta <= 0 && current->started_) return;
    if (current->delay > 0) {
        if (delta < current->delay) {
            current->delay -= delta;
            return;
        }
        // Only the rest of the step is played: a step of 0.5 against a delay of 0.2 starts the
        // entry and plays 0.3.
        delta -= current->delay;
        current->delay = 0;
    }
    if (!current->started_) {
        Start(current);
        if (tracks_[index].current != current) return;
    }
    Play(current, delta);

    for (int n = 0; n < kMaxHandOversPerUpdate; ++n) {
        // Fetched again on each pass, since the callbacks of the last one may have moved the
        // tracks.
        Track& t = tracks_[index];
        if (t.current != current || t.queue.empty()) return;
        TrackEntryPtr next = t.queue.front();
        if (current->trackTime_ < next->delay - kEpsilon) return;
        // The time the previous entry played past the hand-over point belongs to the next one.
        double leftover =
            current->timeScale > 0 ? (current->trackTime_ - next->delay) / current->timeScale : 0;
        if (leftover < 0) leftover = 0;
        t.queue.erase(t.queue.begin());
        // The delay is used up as the hand-over point; left in place, the next update would count
        // it down again.
        next->delay = 0;
        t.current = next;
        next->current_ = true;
        End(current);
        // End and Start run callbacks that may replace or clear the entry, and playing it on would
        // then raise notices for one no longer current.
        if (tracks_[index].current != next) return;
        Start(next);
        if (tracks_[index].current != next) return;
        Play(next, leftover * next->timeScale);
        current = next;
    }
}

void AnimationState::Update(double seconds) {
    const double step = seconds * timeScale;
    // Written this way round to refuse NaN as well as negative steps. Zero passes, so waiting
    // entries can still start.
    if (!(step >= 0)) return;
    const int64_t frame = FrameNow();
    // Callbacks may add tracks; indices stay valid where references would not.
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        AdvanceTrack(i, step, frame);
}

} // namespace engine
