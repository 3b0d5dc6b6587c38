// The child-object state machine.
#include "engine/scene/StateMachine.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace engine {

// Shows one child object at a time by switching the children's active flags. Awake and OnEnable
// bring the machine to its first child, and later changes pass through the ChangeState that takes
// an object, which checks the parent first. The current state is held weakly, so it can vanish or
// move to another parent, and the index is then -1.
int StateMachine::CurrentIndex() const {
    const GameObject* state = current_.Get();
    return state != nullptr && state->parent() == gameObject() ? state->GetSiblingIndex() : -1;
}

void StateMachine::Awake() {
    // Built with every child active, the machine still shows one state from its first frame.
    if (gameObject()->childCount() > 0) DeactivateOthers(gameObject()->GetChild(0));
}

void StateMachine::OnEnable() {
    if (gameObject()->childCount() == 0) {
        current_.Reset();
        return;
    }
    ChangeState(0);
}

void StateMachine::DeactivateOthers(const GameObject* keep) {
    // A copy: a child's OnDisable may change the tree.
    const auto children = gameObject()->children();
    for (const auto& child : children) {
        if (child.get() != keep && !child->IsMarkedForDestroy()) child->SetActive(false);
    }
}

void StateMachine::ChangeState(GameObject* state) {
    if (state == nullptr || state->parent() != gameObject()) {
        Log::Error("StateMachine on '" + gameObject()->name() + "': '" + (state ? state->name() : "none") +
                   "' is not one of its states");
        return;
    }
    // The state left ends before the next begins.
    DeactivateOthers(state);
    // Recorded before activation, so code run by the child's activation that asks for the current
    // state or calls NextState starts from the new state, not the old one.
    current_.Reset(state);
    state->SetActive(true);
}

void StateMachine::ChangeState(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= gameObject()->childCount()) {
        Log::Error("StateMachine on '" + gameObject()->name() + "': no state at index " +
                   std::to_string(index));
        return;
    }
    ChangeState(gameObject()->GetChild(static_cast<std::size_t>(index)));
}

void StateMachine::NextState() {
    const int index = CurrentIndex();
    GameObject* state = current_.Get();
    // With three children, index 1 passes (2 < 3) and moves to child 2; index 2 fails (3 < 3) and
    // leaves the machine without a state.
    if (index >= 0 && static_cast<std::size_t>(index) + 1 < gameObject()->childCount()) {
        ChangeState(index + 1);
        return;
    }
    current_.Reset();
    if (state != nullptr) state->SetActive(false);
}

} // namespace engine
