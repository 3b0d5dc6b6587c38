// Static helpers on the manager container.
#include "core/container/ManagerExtension.h"

#include <stdexcept>

namespace game {

// Forwards requests to the live manager container, with Container() as the shared gate that throws
// std::logic_error when none is alive. StartCoroutine passes its routine straight on, while
// DelayInvoke wraps the action in DelayRoutine and picks the receiver or the container to run it.
// InvokeUnique works on the component alone and needs no container.
ManagerContainer& ManagerExtension::Container() {
    ManagerContainer* container = ManagerContainer::Instance();
    if (container == nullptr) throw std::logic_error("no manager container is alive");
    return *container;
}

engine::RoutineHandle ManagerExtension::StartCoroutine(const void* manager, engine::Routine routine,
                                                       bool isCrossScene) {
    (void)manager;
    return Container().StartCoroutine(std::move(routine), isCrossScene);
}

namespace {
// Both parameters are taken by value so the suspended routine owns them after the caller has
// returned.
engine::Routine DelayRoutine(std::function<void()> action, float delay) {
    if (delay == 0) {
        co_await engine::NextFrame{};
    } else {
        co_await engine::WaitSecondsRealtime{delay};
    }
    if (action) action();
}
} // namespace

engine::RoutineHandle ManagerExtension::DelayInvoke(const engine::Object* receiver,
                                                    std::function<void()> action, float delay,
                                                    bool selfCoroutine) {
    if (selfCoroutine && engine::IsAlive(receiver)) {
        auto* host = dynamic_cast<engine::Component*>(const_cast<engine::Object*>(receiver));
        if (host == nullptr) throw std::logic_error("DelayInvoke: the receiver cannot run routines");
        return host->StartCoroutine(DelayRoutine(std::move(action), delay));
    }
    // Passing false selects the holder that keeps its routines across scene changes.
    return Container().StartCoroutine(DelayRoutine(std::move(action), delay), false);
}

void ManagerExtension::InvokeUnique(engine::Component* component, const std::string& methodName,
                                    float delay) {
    if (component == nullptr) throw std::logic_error("InvokeUnique: no component");
    // Cancelling must come first, or the new request would be cancelled too. With a delay of 0.5,
    // calls at 0 s and 0.3 s give one run at 0.8 s.
    component->CancelInvoke(methodName);
    component->Invoke(methodName, delay);
}

} // namespace game
