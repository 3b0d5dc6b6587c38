// Components: enable state, routines and timed invocation.
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneChanges.h"

#include <algorithm>

namespace engine {

// Keeps a component's enabled flag, its list of routines and its table of methods callable by
// name, and hands scheduling to the current engine. A routine started here is shared between this
// list and the engine, and destroying the component ends those still listed. Timed calls go to the
// engine by name, so a method must be registered before it is invoked.
Component::Component()
    : Object("") {}

Component::~Component() {
    for (auto& state : routines_) {
        state->stopRequested = true;
        state->DestroyFrame();
    }
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the notices below, so whatever they call already sees the new value. A component
    // without an object only changes its flag.
    enabled_ = enabled;
    if (gameObject_ != nullptr) gameObject_->NoteChange(SceneChange::kStructure);
    if (Engine::HasCurrent() && gameObject_) Engine::Current().OnComponentEnabledChanged(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (routine.IsEmpty()) return {};
    if (IsDestroyed() || IsMarkedForDestroy() || gameObject_ == nullptr ||
        !gameObject_->activeInHierarchy()) {
        Log::Error("a routine cannot start on '" + (gameObject_ ? gameObject_->name() : std::string("?")) +
                   "': its object is inactive or destroyed");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->hostRaw = this;
    state->hostLifetime = Lifetime();
    // Ended routines leave the list when it has doubled since it was last cleared, not at every start: a
    // host of thousands of short routines (the container's delayed actions) would pay for them all each time.
    if (routines_.size() >= routinesPruneAt_) {
        // With 8 entries of which 3 still run, 3 stay and the next clearing is again at 8; if all
        // 8 still run, it moves to 16.
        std::erase_if(routines_, [](const auto& s) { return s->done; });
        routinesPruneAt_ = std::max<std::size_t>(kFirstRoutinesPrune, 2 * routines_.size());
    }
    // Listed before it starts, because the first step runs inside StartRoutine and may itself
    // start or stop routines on this component.
    routines_.push_back(state);
    Engine::Current().StartRoutine(state);
    return RoutineHandle(state);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    // A handle that is empty or belongs to another component is ignored.
    if (handle.State() && handle.State()->hostRaw == this) handle.Stop();
}

void Component::StopAllCoroutines() {
    if (routines_.empty()) return; // the common case: nothing to copy
    // The copy keeps the loop valid and the states alive should stopping one change the list.
    auto copy = routines_;
    for (auto& state : copy)
        RoutineHandle(state).Stop();
}

void Component::RegisterMethod(std::string name, std::function<void()> method) {
    methods_[std::move(name)] = std::move(method);
}

bool Component::CallMethod(const std::string& method) {
    auto it = methods_.find(method);
    if (it == methods_.end()) return false;
    auto fn = it->second; // the method may re-register itself
    fn();
    return true;
}

void Component::Invoke(const std::string& method, double delay) {
    if (!HasMethod(method)) {
        Log::Error("Invoke: '" + method + "' is not a method of this component");
        return;
    }
    Engine::Current().ScheduleInvoke(this, method, delay);
}

void Component::CancelInvoke(const std::string& method) {
    Engine::Current().CancelInvokes(this, &method);
}
void Component::CancelInvoke() {
    // A null name stands for every pending invocation of this component.
    Engine::Current().CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& method) const {
    return Engine::Current().IsInvoking(this, method);
}

} // namespace engine
