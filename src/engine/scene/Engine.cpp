// The main loop and the scene graph's bookkeeping: lifecycle calls, routines, invocations, scenes.
#include "engine/scene/Engine.h"

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
// Clock comparisons allow for the rounding of summed frame times (60 x 1/60 is not exactly 1).
constexpr double kTimeEpsilon = 1e-6;
// Each round handles what the previous round's callbacks marked, so an OnDestroy that keeps
// marking new objects would hold the frame for good without a limit.
constexpr int kMaxFlushRounds = 64;

// The branch's components, the object's first. Walks of a branch start with room for a few objects' worth.
void CollectComponents(GameObject* go, std::vector<Component*>& out) {
    if (out.capacity() == 0) out.reserve(16);
    for (const auto& c : go->components())
        out.push_back(c.get());
    for (const auto& child : go->children())
        CollectComponents(child.get(), out);
}
} // namespace

Engine* Engine::current_ = nullptr;

Engine::Engine() {
    // Thrown before current_ is touched. The destructor does not run for an object whose
    // constructor threw, so the engine already running stays the current one.
    if (current_ != nullptr) throw std::logic_error("only one engine may exist at a time");
    current_ = this;
    // Held apart from scenes_, so a Single load, which unloads what is in scenes_, leaves these
    // objects alone. Loaded scenes get handles from 1 upwards, so -1 cannot clash with one.
    survivors_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    MainThreadDispatcher::Instance().Clear();
}

// Objects go first, while services, routines and Current() still work for their OnDisable and
// OnDestroy. Services go after the scenes they may serve, and current_ is cleared last so that
// their destructors can still reach the engine.
Engine::~Engine() {
    inFrame_ = true; // nothing scheduled from teardown may run
    std::vector<Scene*> all;
    for (auto& s : scenes_)
        all.push_back(s.get());
    all.push_back(survivors_.get());
    for (Scene* scene : all) {
        // A copy, because DestroyGameObjectTree erases the root from scene->roots_ and would
        // invalidate a loop over the original.
        auto roots = scene->roots_;
        for (auto& root : roots) {
            if (!root->IsDestroyed()) DestroyGameObjectTree(root.get(), root->activeInHierarchy());
        }
    }
    RemoveDeadComponents();
    routines_.clear();
    invocations_.clear();
    for (auto& s : scenes_)
        s->roots_.clear();
    survivors_->roots_.clear();
    scenes_.clear();
    DestroyServices();
    MainThreadDispatcher::Instance().Clear();
    current_ = nullptr;
}

void Engine::DestroyServices() {
    // Searched afresh for each service, since a destructor may add to services_ and so invalidate
    // iterators. With A, B, C created in that order and B and C sharing the earliest stage, they
    // go C, B, A.
    while (!services_.empty()) {
        auto next = services_.begin();
        for (auto it = services_.begin(); it != services_.end(); ++it) {
            if (it->stage <= next->stage) next = it; // the earliest stage, and in it the last created
        }
        // Out of the list before its destructor runs, so a destructor that looks for it finds none; one a
        // destructor creates joins the list and goes by its own stage.
        std::unique_ptr<EngineService> going = std::move(next->service);
        services_.erase(next);
        going.reset();
    }
}

Engine& Engine::Current() {
    if (current_ == nullptr) throw std::logic_error("no engine is running");
    return *current_;
}

bool Engine::HasCurrent() {
    return current_ != nullptr;
}

double Engine::FrameDuration() const {
    // SetTargetFrameRate replaces zero and negative rates by 60, so the divisor stays positive.
    return 1.0 / targetFrameRate_;
}

// The duration is read again for each step, so a rate changed during one frame sets the length of
// the next.
void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step(FrameDuration());
}

void Engine::RunSeconds(double seconds) {
    // Rounded to the nearest whole frame: at 60 frames a second, 0.51 s is 30.6 and runs 31
    // frames. The count is fixed here, so a rate changed on the way alters the time covered, not
    // the number of frames.
    const auto frames = static_cast<int64_t>(std::llround(seconds * targetFrameRate_));
    for (int64_t i = 0; i < frames; ++i)
        Step(FrameDuration());
}

void Engine::Step(double dt) {
    // A nested frame would run its passes over lists that the outer frame is still walking, and
    // would flush objects whose methods are on the call stack.
    if (inFrame_) {
        Log::Error("Step was called from inside a frame; ignored");
        return;
    }
    // Written as a negation so that NaN, for which every comparison is false, becomes 0 as well as
    // negative values.
    if (!(dt >= 0)) dt = 0;
    inFrame_ = true;
    // Counted before anything runs, because waits, invocations and requests compare their stamp
    // with it. One made between frames 10 and 11 carries 10 and counts as earlier in frame 11; one
    // made during frame 11 has to wait for frame 12.
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    // The scale is read once per frame, so a change made during the frame acts from the next one.
    // At scale 0 game time stands still while unscaled time goes on.
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;

    RunHooks(FramePhase::BeginFrame);
    RunHooks(FramePhase::Input);
    MainThreadDispatcher::Instance().Drain();
    RunHooks(FramePhase::AfterDispatch);
    // Comes before Update because RunUpdatePass skips components that have not started. A
    // component enabled by input or dispatched work gets Start and its first Update in this frame;
    // one enabled during Update gets both in the next.
    RunStartPass();
    RunUpdatePass(false);
    RunHooks(FramePhase::AfterUpdate);
    ResumeRoutines(false);
    RunHooks(FramePhase::AfterRoutines);
    RunInvocations();
    RunHooks(FramePhase::AfterInvocations);
    RunUpdatePass(true);
    RunHooks(FramePhase::AfterLateUpdate);
    ResumeRoutines(true);
    // Flushed on both sides of the scene operations: first what the frame marked, so those objects
    // are gone before scenes change, then what loading, unloading and completion callbacks marked.
    FlushDestroyed();
    RunSceneOps();
    FlushDestroyed();
    RunHooks(FramePhase::EndFrame);
    // Caches hear of the frame's changes at the latest here, so notes never pile up over frames.
    changes_.Deliver();
    inFrame_ = false;
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    // The counter goes up before use, so ids start at 1 and 0 is not handed out.
    hooks_.push_back({++lastHook_, phase, std::move(hook)});
    return lastHook_;
}

void Engine::RemoveHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    if (hooks_.empty()) return;
    // The functions are copied out first, so a hook may add or remove hooks without disturbing
    // this loop. Such a change counts from the next phase that is run.
    std::vector<std::function<void()>> due;
    for (const auto& h : hooks_) {
        if (h.phase == phase) due.push_back(h.fn);
    }
    for (auto& fn : due) {
        // Caught per hook, so one that throws does not keep the others or the rest of the frame
        // from running.
        try {
            fn();
        } catch (...) {
            Log::Exception("frame hook", std::current_exception());
        }
    }
}

void Engine::SetPaused(bool paused) {
    // Set before the notice, so a listener that asks isPaused() sees the new value. The notice
    // goes out on every call, even when the value stays the same, and Step itself does not consult
    // the flag.
    paused_ = paused;
    pauseNotice_.Invoke(paused);
}

void Engine::Quit() {
    // Only a flag and a notice: frames go on for as long as the caller keeps stepping.
    quitRequested_ = true;
    quitNotice_.Invoke();
}

// ---- Components -------------------------------------------------------------------------------

// The execution order is the one read when the component was attached: sorting thousands of components
// asked each for it many times over.
bool Engine::ComesBefore(const Component* a, const Component* b) {
    // Lower orders come first and ties go by instance id: (order -10, id 9), then (0, 3), then (0,
    // 7).
    if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
    return a->GetInstanceID() < b->GetInstanceID();
}

void Engine::SortInOrder(std::vector<Component*>& list) {
    // A construction's components arrive in order; a whole scene's are many, and each comparison reads two
    // of them: the keys are read once and sorted beside the components instead.
    if (std::is_sorted(list.begin(), list.end(), ComesBefore)) return;
    struct Keyed {
        int order;
        int id;
        Component* component;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (Component* c : list)
        keyed.push_back({c->executionOrder_, c->GetInstanceID(), c});
    // Instance ids are unique, so the order is total and a plain sort gives what a stable one would.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].component;
}

void Engine::InsertInOrder(std::vector<Component*>& list, Component* c) {
    // Needs a list that is already sorted. A new component usually has the highest id, so unless
    // its order is lower than the last one's it goes at the end without a search.
    if (list.empty() || ComesBefore(list.back(), c)) {
        list.push_back(c);
        return;
    }
    list.insert(std::upper_bound(list.begin(), list.end(), c, ComesBefore), c);
}

// Callers set the matching flag before they call this, so a callback that throws counts as having
// run: it is logged and not tried again, and the components after it still get their turn.
void Engine::CallGuarded(Component* c, void (Component::*fn)(), const char* what) {
    try {
        (c->*fn)();
    } catch (...) {
        Log::Exception(std::string(what) + " of '" + c->name() + "'", std::current_exception());
    }
}

void Engine::OnComponentAttached(Component* c) {
    // Must be read before JoinUpdatePasses and SortInOrder, which compare by this stored value.
    c->executionOrder_ = c->ExecutionOrder();
    // Inserting now would shift entries under RunUpdatePass, which walks the lists by index.
    // Components added during a pass join when it ends.
    if (iterating_ > 0) {
        addedWhileIterating_.push_back(c);
    } else {
        JoinUpdatePasses(c);
    }
    // Inside Construct the component is only collected, and ProcessBatch wakes it later. Until
    // then inBatch_ makes OnActivated and OnComponentEnabledChanged pass it over, so it cannot be
    // woken before the tree is complete.
    if (!batches_.empty()) {
        c->inBatch_ = true;
        batches_.back().push_back(c);
        return;
    }
    // On an inactive object nothing is called yet; OnActivated makes up for Awake and OnEnable
    // once the object becomes active.
    if (!c->gameObject()->activeInHierarchy()) return;
    // Set before the call: an Awake that switches its own object off and on comes back through
    // OnActivated, which would otherwise call Awake again.
    c->awakened_ = true;
    CallGuarded(c, &Component::Awake, "Awake");
    // Everything is tested again because Awake may have disabled the component, deactivated or
    // destroyed its object, or already caused OnEnable through a nested activation.
    if (c->enabled_ && c->gameObject()->activeInHierarchy() && !c->enabledCalled_ &&
        !c->IsMarkedForDestroy()) {
        c->enabledCalled_ = true;
        // The two flags together give one Start in a component's life: startQueued_ keeps it from
        // being queued twice, started_ from being queued again when it is re-enabled later.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
        CallGuarded(c, &Component::OnEnable, "OnEnable");
    }
}

void Engine::Construct(const std::function<void()>& build) {
    if (!batches_.empty()) {
        build(); // nested: joins the outer batch, which wakes everything once the whole tree exists
        return;
    }
    batches_.emplace_back();
    try {
        build();
    } catch (...) {
        // What was built before the exception is already in the scene, so it is woken as usual
        // before the exception goes on. Left as it was, the batch would keep collecting later
        // components and its own would stay marked as in construction.
        auto batch = std::move(batches_.back());
        batches_.pop_back();
        ProcessBatch(std::move(batch));
        throw;
    }
    auto batch = std::move(batches_.back());
    // Popped before processing, so a component attached by one of the Awake calls wakes at once
    // instead of joining a batch that is already being worked through.
    batches_.pop_back();
    ProcessBatch(std::move(batch));
}

void Engine::ProcessBatch(std::vector<Component*> batch) {
    // Cleared for the whole batch before the first callback, so that an Awake which activates or
    // enables something reaches the batch's other components too.
    for (Component* c : batch)
        c->inBatch_ = false;
    SortInOrder(batch);
    // Two passes, so that every Awake of the batch comes before its first OnEnable: for A and B
    // the calls are Awake A, Awake B, OnEnable A, OnEnable B. An OnEnable can therefore rely on
    // what its neighbours set up in Awake.
    for (Component* c : batch) {
        if (c->IsDestroyed() || c->awakened_ || !c->gameObject()->activeInHierarchy()) continue;
        c->awakened_ = true;
        CallGuarded(c, &Component::Awake, "Awake");
    }
    for (Component* c : batch) {
        if (c->IsDestroyed() || !c->awakened_ || c->enabledCalled_ || !c->isActiveAndEnabled()) continue;
        c->enabledCalled_ = true;
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
        CallGuarded(c, &Component::OnEnable, "OnEnable");
    }
}

void Engine::OnActivated(GameObject* root) {
    // Collected before any callback runs, since callbacks may add or remove children and
    // components of the branch being walked.
    std::vector<Component*> list;
    CollectComponents(root, list);
    for (Component* c : list) {
        // Objects below the root may be switched off themselves, and an earlier callback may have
        // deactivated or destroyed part of the branch, so the state is read per component.
        if (c->inBatch_ || c->IsDestroyed() || !c->gameObject()->activeInHierarchy()) continue;
        // Awake comes with the first activation only; later ones call just OnEnable. Unlike in
        // ProcessBatch, each component gets both before the next one gets its Awake.
        if (!c->awakened_) {
            c->awakened_ = true;
            CallGuarded(c, &Component::Awake, "Awake");
        }
        if (c->enabled_ && !c->enabledCalled_ && c->isActiveAndEnabled()) {
            c->enabledCalled_ = true;
            if (!c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                startQueue_.push_back(c);
            }
            CallGuarded(c, &Component::OnEnable, "OnEnable");
        }
    }
}

void Engine::OnDeactivated(GameObject* root) {
    std::vector<Component*> list;
    CollectComponents(root, list);
    for (Component* c : list) {
        // The object's state must have changed before this method is called, since components that
        // still read as active are skipped.
        if (c->IsDestroyed() || c->gameObject()->activeInHierarchy()) continue;
        // Deactivating the object stops routines even on a component that is disabled. Disabling
        // the component alone, in OnComponentEnabledChanged, leaves them running.
        c->StopAllCoroutines();
        // enabledCalled_ pairs the calls: OnDisable comes only after an OnEnable, and once for
        // each.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            CallGuarded(c, &Component::OnDisable, "OnDisable");
        }
    }
}

void Engine::OnComponentEnabledChanged(Component* c) {
    // A component that has not had Awake needs nothing here: whatever wakes it later reads
    // enabled_ at that time.
    if (c->inBatch_ || c->IsDestroyed() || !c->awakened_) return;
    if (c->isActiveAndEnabled() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
        CallGuarded(c, &Component::OnEnable, "OnEnable");
    } else if (!c->enabled_ && c->enabledCalled_) {
        // Reached only when the component's own switch went off. An object that became inactive is
        // dealt with by OnDeactivated.
        c->enabledCalled_ = false;
        CallGuarded(c, &Component::OnDisable, "OnDisable");
    }
}

void Engine::RunStartPass() {
    if (startQueue_.empty()) return;
    std::vector<Component*> due;
    // Swapped out so that components queued by a Start call collect in the emptied queue and have
    // their own Start in the next frame.
    due.swap(startQueue_);
    SortInOrder(due);
    for (Component* c : due) {
        if (c->IsDestroyed()) continue;
        // Cleared before the checks below, so a component that is disabled just now drops out and
        // can be queued again when it is enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || c->IsMarkedForDestroy()) continue;
        c->started_ = true;
        CallGuarded(c, &Component::Start, "Start");
    }
}

void Engine::JoinUpdatePasses(Component* c) {
    // A component may be in both lists, in one or in neither, depending on the bits in passes_.
    if (c->passes_ & Component::kUpdatePass) InsertInOrder(updaters_, c);
    if (c->passes_ & Component::kLateUpdatePass) InsertInOrder(lateUpdaters_, c);
}

void Engine::RunUpdatePass(bool late) {
    ++iterating_;
    const std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A component marked for destruction stops updating at once, although its OnDestroy only
        // comes with the flush at the end of the frame.
        if (!c->started_ || !c->enabled_ || c->IsMarkedForDestroy() || !c->gameObject_->activeInHierarchy()) {
            continue;
        }
        try {
            if (late) {
                c->LateUpdate();
            } else {
                c->Update();
            }
        } catch (...) {
            Log::Exception(std::string(late ? "LateUpdate" : "Update") + " of '" + c->name() + "'",
                           std::current_exception());
        }
    }
    --iterating_;
    if (iterating_ == 0 && !addedWhileIterating_.empty()) {
        auto added = std::move(addedWhileIterating_);
        addedWhileIterating_.clear();
        for (Component* c : added)
            JoinUpdatePasses(c);
    }
}

// ---- Routines ---------------------------------------------------------------------------------

void Engine::StartRoutine(const std::shared_ptr<RoutineState>& state) {
    state->sequence = NextSequence();
    // Joins the list before its first step, so a routine that this one starts comes after it. The
    // first step runs right here, up to the first suspension, before the caller goes on.
    routines_.push_back(state);
    ResumeOne(state);
}

bool Engine::ResumeOne(const std::shared_ptr<RoutineState>& state) {
    if (state->done || !state->handle) return false;
    // The lifetime is tested first because hostRaw may point to freed memory once it has expired;
    // the short circuit keeps it from being read.
    if (state->stopRequested || state->hostLifetime.expired() || state->hostRaw->IsDestroyed()) {
        state->DestroyFrame();
        return false;
    }
    // Reset so that the wait found after the step is one that this step set.
    state->wait = {};
    // While this is set, ResumeRoutines and the waiter search below leave the routine alone;
    // resuming a coroutine that is not suspended is undefined behaviour.
    state->running = true;
    state->handle.resume();
    state->running = false;
    auto& promise = state->handle.promise();
    if (promise.error) {
        // Copied out because the promise lives inside the coroutine frame, which is destroyed
        // below.
        auto error = promise.error;
        promise.error = nullptr;
        Log::Exception("routine on '" + state->hostRaw->name() + "'", error);
        state->DestroyFrame();
    } else if (state->handle.done()) {
        state->DestroyFrame();
        // A routine awaiting this one goes on in the same frame, as if the two were one routine, in the
        // order the routines were started. Only the routines that began waiting for this one are looked at:
        // a search through every routine at each end made a scene of many short routines quadratic.
        std::vector<std::shared_ptr<RoutineState>> waiters;
        // The list is emptied before anything is resumed. Its entries are only hints: a routine
        // may have stopped or moved on to another wait since it was noted, so each is checked
        // again.
        for (const auto& weak : std::exchange(state->waiters, {})) {
            auto other = weak.lock();
            if (other && !other->done && !other->running && other->wait.kind == RoutineWait::Kind::Other &&
                other->wait.other == state) {
                waiters.push_back(std::move(other));
            }
        }
        std::sort(waiters.begin(), waiters.end(),
                  [](const auto& a, const auto& b) { return a->sequence < b->sequence; });
        // A routine may have been noted more than once. Sorting by sequence has put its entries
        // side by side, which unique needs.
        waiters.erase(std::unique(waiters.begin(), waiters.end()), waiters.end());
        for (const auto& w : waiters)
            ResumeOne(w);
    } else if (state->stopRequested) {
        // The stop was asked for while the routine was running, when its frame could not be
        // destroyed; now that it is suspended, it can.
        state->DestroyFrame();
    } else if (state->wait.kind == RoutineWait::Kind::Other && state->wait.other) {
        NoteWaiter(*state->wait.other, state);
    }
    return true;
}

void Engine::NoteWaiter(RoutineState& awaited, const std::shared_ptr<RoutineState>& waiter) {
    auto& waiters = awaited.waiters;
    // Waiters that stopped or went on stay until the awaited routine ends; a long one sheds them now and
    // then (at each doubling, so the cost stays constant per wait).
    if (waiters.size() >= 8 && (waiters.size() & (waiters.size() - 1)) == 0) {
        // n & (n - 1) is zero just for powers of two: 16 & 15 is 0 and sheds, 12 & 11 is 8 and
        // does not.
        std::erase_if(waiters, [&awaited](const std::weak_ptr<RoutineState>& weak) {
            auto other = weak.lock();
            return !other || other->done || other->wait.kind != RoutineWait::Kind::Other ||
                   other->wait.other.get() != &awaited;
        });
    }
    waiters.push_back(waiter);
}

void Engine::ResumeRoutines(bool endOfFrame) {
    if (routines_.empty()) return;
    using Kind = RoutineWait::Kind;
    // Fixed before the loop: routines started during this pass have already taken their first step
    // and are not looked at again in it.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read through a plain pointer: most routines are not due, and the list keeps each alive (a routine
        // started meanwhile may move the list, not free what it holds). Only a due one is held for its step.
        RoutineState* s = routines_[i].get();
        if (s->done || s->running) continue;
        const RoutineWait& w = s->wait;
        bool ready = false;
        if (endOfFrame) {
            // No test for a later frame here, so a routine that begins this wait during Update
            // goes on at the end of the same frame.
            ready = w.kind == Kind::EndOfFrame;
        } else {
            // Keeps a wait from ending in the pass that set it: even a wait of zero seconds lasts
            // until the next frame.
            const bool later = frameCount_ > w.frameSet;
            try {
                switch (w.kind) {
                case Kind::None:
                case Kind::EndOfFrame:
                    break;
                case Kind::NextFrame:
                    ready = later;
                    break;
                case Kind::Frames:
                    // A wait for 3 frames set in frame 10 ends in frame 13.
                    ready = frameCount_ >= w.frameSet + w.frames;
                    break;
                case Kind::GameSeconds:
                    ready = later && time_ >= w.until - kTimeEpsilon;
                    break;
                case Kind::RealSeconds:
                    ready = later && unscaledTime_ >= w.until - kTimeEpsilon;
                    break;
                case Kind::Until:
                    // Without a predicate this wait does not end by itself, while the While case
                    // below ends in the next frame.
                    ready = later && w.predicate && w.predicate();
                    break;
                case Kind::While:
                    ready = later && !(w.predicate && w.predicate());
                    break;
                case Kind::Other:
                    // Catches what ResumeOne does not resume directly, such as waits on a routine
                    // that ended with an error or was stopped.
                    ready = !w.other || w.other->done;
                    break;
                }
            } catch (...) {
                Log::Exception("routine wait condition", std::current_exception());
                // A condition that throws ends its own routine; the others are still looked at.
                s->stopRequested = true;
                s->DestroyFrame();
                continue;
            }
        }
        if (ready) {
            const std::shared_ptr<RoutineState> held = routines_[i]; // still s: routines only join at the end
            ResumeOne(held);
        }
    }
    // Removed only after the loop, which relies on the indices staying put.
    std::erase_if(routines_, [](const auto& s) { return s->done; });
}

// ---- Timed invocation -------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component* host, const std::string& method, double delay) {
    // The weak lifetime tells whether the raw host pointer may still be used, and the frame number
    // keeps a zero delay from firing in the frame that asked for it.
    invocations_.push_back({host, host->Lifetime(), method, time_ + delay, frameCount_, NextSequence()});
}

void Engine::CancelInvokes(Component* host, const std::string* method) {
    // A null method cancels everything scheduled for the host.
    std::erase_if(invocations_, [&](const Invocation& inv) {
        return inv.host == host && (method == nullptr || inv.method == *method);
    });
}

bool Engine::IsInvoking(const Component* host, const std::string& method) const {
    for (const auto& inv : invocations_) {
        if (inv.host == host && inv.method == method && !inv.lifetime.expired()) return true;
    }
    return false;
}

void Engine::RunInvocations() {
    if (invocations_.empty()) return;
    // Due entries leave the list before any of them is called, because an invoked method may
    // schedule or cancel others and so change invocations_.
    std::vector<Invocation> due;
    std::erase_if(invocations_, [&](const Invocation& inv) {
        if (inv.lifetime.expired()) return true;
        if (frameCount_ > inv.frameSet && time_ >= inv.due - kTimeEpsilon) {
            due.push_back(inv);
            return true;
        }
        return false;
    });
    // In a long frame several may be due: one for 1.0 s runs before one for 1.2 s whichever was
    // asked for first, and equal times go in the order of the requests.
    std::stable_sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (auto& inv : due) {
        // Checked again because an invocation earlier in this loop may have ended the host.
        if (inv.lifetime.expired() || inv.host->IsDestroyed()) continue;
        try {
            if (!inv.host->CallMethod(inv.method)) Log::Error("Invoke: no method '" + inv.method + "'");
        } catch (...) {
            Log::Exception("invoked method '" + inv.method + "'", std::current_exception());
        }
    }
}

// ---- Destruction ------------------------------------------------------------------------------

void Engine::MarkForDestroy(Object* object) {
    destroyQueue_.push_back(object->weak_from_this());
}

void Engine::FlushDestroyed() {
    for (int round = 0; round < kMaxFlushRounds && !destroyQueue_.empty(); ++round) {
        // Taken out of the member so that objects marked by the callbacks land in a fresh queue,
        // which the next round handles.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& weak : queue) {
            if (auto object = weak.lock()) DestroyNow(object.get());
        }
        RemoveDeadComponents();
    }
    if (!destroyQueue_.empty())
        Log::Error("destruction kept scheduling more destruction; continuing next frame");
}

void Engine::DestroyNow(Object* object) {
    // An object may be queued twice, or be queued and also go down with its parent; it is
    // destroyed the first time.
    if (object->destroyed_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectTree(go, go->activeInHierarchy());
        return;
    }
    // Whatever is queued and is not a GameObject is taken to be a Component, so MarkForDestroy
    // must be given one or the other.
    auto* c = static_cast<Component*>(object);
    GameObject* owner = c->gameObject();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        CallGuarded(c, &Component::OnDisable, "OnDisable");
    }
    // OnDestroy goes only to components that had their Awake. destroyed_ is set after it, so both
    // callbacks still see a live component.
    if (c->awakened_) CallGuarded(c, &Component::OnDestroy, "OnDestroy");
    c->destroyed_ = true;
    c->StopAllCoroutines();
    componentsDirty_ = true;
    if (owner) owner->NoteChange(SceneChange::kStructure);
    if (owner) {
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Not freed yet: the update lists and the start queue hold plain pointers to it until
            // RemoveDeadComponents has cleared them.
            graveyard_.push_back(std::move(*it));
            list.erase(it);
        }
    }
}

void Engine::DestroyGameObjectTree(GameObject* go, bool wasActive) {
    std::vector<Component*> list;
    CollectComponents(go, list);
    if (wasActive) {
        // Each stage covers the whole branch before the next begins: every OnDisable, then every
        // OnDestroy, then the flags. A callback therefore still finds the rest of the branch
        // unflagged.
        for (Component* c : list) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                CallGuarded(c, &Component::OnDisable, "OnDisable");
            }
        }
    }
    for (Component* c : list) {
        if (c->awakened_ && !c->destroyed_) CallGuarded(c, &Component::OnDestroy, "OnDestroy");
    }
    for (Component* c : list) {
        c->destroyed_ = true;
        c->StopAllCoroutines();
    }
    std::vector<GameObject*> objects{go};
    // Walks level by level over a list that grows as it goes, by index because push_back may move
    // the storage. A root with children a and b, where a has a child c, gives root, a, b, c.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->destroyed_ = true;
        objects[i]->markedForDestroy_ = true;
        for (const auto& child : objects[i]->children_)
            objects.push_back(child.get());
    }
    componentsDirty_ = true;
    if (go->parent_ != nullptr) go->parent_->NoteChange(SceneChange::kStructure);
    // Detach: the tree stays alive in the graveyard until the component lists forget it.
    auto& siblings = go->parent_ ? go->parent_->children_ : go->scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [go](const auto& s) { return s.get() == go; });
    if (it != siblings.end()) {
        // Only the top object changes hands; its descendants stay owned by their parents and are
        // freed along with it.
        graveyard_.push_back(std::move(*it));
        siblings.erase(it);
    }
}

void Engine::RemoveDeadComponents() {
    // The flag spares frames without a destruction the walk through four lists. The lists must be
    // cleared before the objects are freed, since IsDestroyed reads the object itself.
    if (componentsDirty_) {
        std::erase_if(updaters_, [](const Component* c) { return c->IsDestroyed(); });
        std::erase_if(lateUpdaters_, [](const Component* c) { return c->IsDestroyed(); });
        std::erase_if(startQueue_, [](const Component* c) { return c->IsDestroyed(); });
        std::erase_if(addedWhileIterating_, [](const Component* c) { return c->IsDestroyed(); });
        componentsDirty_ = false;
    }
    // Moved to a local, so a destructor that leads to another burial adds to graveyard_ and not to
    // the vector being cleared.
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    dead.clear(); // frees the objects; their destructors may not touch the lists above
}

// ---- Scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    sceneBuilders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return sceneBuilders_.count(name) != 0;
}

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!inFrame_) {
        DoLoadScene(name, mode);
        RemoveDeadComponents();
        return;
    }
    // Without an operation attached, RunSceneOps carries this out at the end of the current frame.
    sceneOps_.push_back({SceneOp::Kind::Load, name, mode, nullptr, -1});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // Queued even between frames. Requested during frame 10, it is held back at the end of that
    // frame and completes at the end of frame 11.
    sceneOps_.push_back({SceneOp::Kind::Load, name, mode, op, frameCount_});
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (GetSceneByName(name) == nullptr) {
        Log::Error("UnloadSceneAsync: scene '" + name + "' is not loaded");
        // Callers get null, not a finished operation, when the scene is not loaded.
        return nullptr;
    }
    sceneOps_.push_back({SceneOp::Kind::Unload, name, LoadSceneMode::Single, op, frameCount_});
    return op;
}

void Engine::RunSceneOps() {
    if (!sceneOps_.empty()) {
        // Sorted out before any of them runs, because builders and completion callbacks may queue
        // further operations; those wait for the next frame's turn.
        std::vector<SceneOp> ready;
        std::vector<SceneOp> later;
        for (auto& op : sceneOps_) {
            // Asynchronous operations take one frame: they complete at the end of the frame after the
            // request.
            if (op.operation && op.requestFrame >= frameCount_) {
                op.operation->progress_ = 0.9f;
                later.push_back(std::move(op));
            } else {
                ready.push_back(std::move(op));
            }
        }
        sceneOps_ = std::move(later);
        for (auto& op : ready) {
            if (op.kind == SceneOp::Kind::Load) {
                DoLoadScene(op.name, op.mode);
            } else if (Scene* scene = GetSceneByName(op.name)) {
                DoUnloadScene(scene);
            }
            RemoveDeadComponents();
            // Completes even when the name had no builder or the scene was already gone, so
            // whoever waits on it is not left hanging.
            if (op.operation) op.operation->Complete();
        }
    }
    if (!pendingInstantiates_.empty()) {
        std::vector<PendingInstantiate> ready;
        std::erase_if(pendingInstantiates_, [&](PendingInstantiate& p) {
            if (p.requestFrame >= frameCount_) return false;
            ready.push_back(std::move(p));
            return true;
        });
        for (auto& p : ready) {
            GameObject* parent = nullptr;
            if (p.hadParent) {
                // The weak reference is tested before the raw pointer is read, since the parent
                // may have been freed by now.
                if (p.parent.expired() || p.parentRaw->IsDestroyed()) {
                    Log::Warning("InstantiateAsync: the parent of '" + p.name + "' was destroyed first");
                    if (p.done) p.done(nullptr);
                    continue;
                }
                parent = p.parentRaw;
            }
            GameObject* root = Instantiate(p.name, parent);
            try {
                if (p.done) p.done(root);
            } catch (...) {
                Log::Exception("InstantiateAsync completion", std::current_exception());
            }
        }
    }
}

void Engine::DoLoadScene(const std::string& name, LoadSceneMode mode) {
    auto it = sceneBuilders_.find(name);
    // Checked before anything is unloaded, so an unknown name leaves the present scenes as they
    // are.
    if (it == sceneBuilders_.end()) {
        Log::Error("LoadScene: no scene named '" + name + "'");
        return;
    }
    if (mode == LoadSceneMode::Single) {
        // DoUnloadScene takes the scene out of scenes_, so the front is a new one each time until
        // none is left.
        while (!scenes_.empty())
            DoUnloadScene(scenes_.front().get());
    }
    scenes_.push_back(std::make_unique<Scene>(name, ++lastSceneHandle_));
    Scene* scene = scenes_.back().get();
    if (mode == LoadSceneMode::Single || activeScene_ == nullptr) activeScene_ = scene;
    // Saved and put back so that a scene loaded from within another one's builder does not
    // redirect the objects the outer builder still has to make.
    Scene* previous = buildingScene_;
    buildingScene_ = scene;
    // A copy, so the builder survives being registered anew while it runs.
    auto builder = it->second;
    try {
        Construct(builder);
    } catch (...) {
        // A builder that throws leaves its scene loaded with what it had made, and the loaded
        // notice still goes out.
        Log::Exception("building scene '" + name + "'", std::current_exception());
    }
    buildingScene_ = previous;
    sceneLoaded_.Invoke(name);
}

void Engine::DoUnloadScene(Scene* scene) {
    const std::string name = scene->name();
    scene->loaded_ = false;
    auto roots = scene->roots_;
    for (auto& root : roots) {
        if (!root->IsDestroyed()) DestroyGameObjectTree(root.get(), root->activeInHierarchy());
    }
    RemoveDeadComponents();
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    // Holds the scene until this method returns, past the change of active scene and the notice,
    // while lookups by name no longer find it.
    std::unique_ptr<Scene> owned;
    if (it != scenes_.end()) {
        owned = std::move(*it);
        scenes_.erase(it);
    }
    // The longest loaded of the remaining scenes takes over, or none.
    if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
    sceneUnloaded_.Invoke(name);
}

bool Engine::SetActiveScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (scene == nullptr) return false;
    activeScene_ = scene;
    return true;
}

Scene* Engine::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_) {
        // When several loaded scenes share a name, the one loaded first is found.
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

int Engine::sceneCount() const {
    return static_cast<int>(scenes_.size());
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        out.push_back(s.get());
    if (!survivors_->roots_.empty()) out.push_back(survivors_.get());
    return out;
}

Scene* Engine::SceneForNewObject() const {
    // A scene under construction comes before the active one, so an Additive load puts its objects
    // in the new scene even though it does not become active.
    if (buildingScene_) return buildingScene_;
    if (activeScene_) return activeScene_;
    // Objects made before any scene was loaded (tests, tools) live in an untitled scene.
    auto* self = const_cast<Engine*>(this);
    self->scenes_.push_back(std::make_unique<Scene>("Untitled", ++self->lastSceneHandle_));
    self->activeScene_ = self->scenes_.back().get();
    return self->activeScene_;
}

// ---- Templates --------------------------------------------------------------------------------

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    templates_[name] = std::move(builder);
}

bool Engine::HasTemplate(const std::string& name) const {
    return templates_.count(name) != 0;
}

GameObject* Engine::Instantiate(const std::string& name, GameObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        Log::Error("Instantiate: no template named '" + name + "'");
        return nullptr;
    }
    auto builder = it->second;
    GameObject* root = nullptr;
    try {
        // Awake and OnEnable have run when Construct returns, unless this call is itself inside a
        // construction; then they wait for the outer tree.
        Construct([&] { root = builder(parent); });
    } catch (...) {
        Log::Exception("building template '" + name + "'", std::current_exception());
    }
    return root;
}

void Engine::InstantiateAsync(const std::string& name, GameObject* parent,
                              std::function<void(GameObject*)> done) {
    PendingInstantiate p{name, {}, parent, parent != nullptr, std::move(done), frameCount_};
    // hadParent tells a request without a parent from one whose parent has died; the empty weak
    // reference alone looks the same in both cases.
    if (parent) p.parent = static_cast<const Object*>(parent)->weak_from_this();
    pendingInstantiates_.push_back(std::move(p));
}

// ---- AsyncOperation ---------------------------------------------------------------------------

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (done_) {
        callback();
    } else {
        callbacks_.push_back(std::move(callback));
    }
}

void AsyncOperation::Complete() {
    progress_ = 1;
    // Set before the callbacks run, so that one registered from inside a callback runs at once and
    // is not stored in a list that has already been taken.
    done_ = true;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) {
        try {
            cb();
        } catch (...) {
            Log::Exception("scene operation completion", std::current_exception());
        }
    }
}

} // namespace engine
