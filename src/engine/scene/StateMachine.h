// A component whose states are the child objects of its own object: at most one child is active at a time.
// The machine changes to a child by object or by index, steps to the following child, and leaves without
// an active state after the last one. Each time its object becomes active it starts again at its first
// child, whatever child an earlier, abandoned run left active.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {

class StateMachine : public Component {
public:
    // The active state; none before the first change and after the machine left its last state.
    GameObject* currentState() const { return current_.Get(); }
    // Its position among the children; -1 when there is none.
    int CurrentIndex() const;

    // Activates `state`, one of this object's children, after deactivating every other child. A state
    // that is not a child (or none) leaves the machine as it is and logs an error.
    void ChangeState(GameObject* state);
    // The child at `index`; an index outside the children is logged and changes nothing.
    void ChangeState(int index);
    // The child after the current one; past the last child (or with no current state) the current one is
    // deactivated and the machine holds no state.
    void NextState();

    // Runs before the components of the children, so a child's lifecycle never sees a stale sibling active.
    int ExecutionOrder() const override { return -1000; }
    void Awake() override;
    void OnEnable() override;

private:
    // Every child but `keep` inactive.
    void DeactivateOthers(const GameObject* keep);

    WeakRef<GameObject> current_;
};

} // namespace engine
