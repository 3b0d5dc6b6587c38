// Static helpers through which the whole game finds managers, starts routines and delays actions.
#pragma once

#include "core/container/ManagerContainer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <string>

namespace game {

class ManagerExtension {
public:
    // The live container; calling any helper before the splash scene woke is an error.
    static ManagerContainer& Container();

    template <class T> static T* GetManager(const void* receiver = nullptr) {
        (void)receiver;
        return Container().GetManager<T>();
    }

    static engine::RoutineHandle StartCoroutine(const void* manager, engine::Routine routine,
                                                bool isCrossScene);

    // Runs the action once after `delay` seconds of real time (0: the next frame). With `selfCoroutine` and a
    // live receiver (which must be a component) it runs on the receiver and is dropped if the receiver goes
    // first; otherwise it runs on the surviving holder and runs even if the receiver was destroyed, so an
    // action must reach its objects through weak references.
    static engine::RoutineHandle DelayInvoke(const engine::Object* receiver, std::function<void()> action,
                                             float delay, bool selfCoroutine = false);

    // Collapses repeated requests: cancels pending invocations of the method, then schedules one after
    // `delay` seconds of game time.
    static void InvokeUnique(engine::Component* component, const std::string& methodName, float delay);
};

} // namespace game
