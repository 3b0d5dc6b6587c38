// The child-object state machine: one state at a time, changes by object and index, the step past the last
// state, and the fresh start each time its object becomes active.
#include "engine/scene/StateMachine.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::StateMachine;

// Records the lifecycle calls of the state it sits on.
class StateProbe : public engine::Component {
public:
    explicit StateProbe(std::vector<std::string>* calls)
        : calls_(calls) {}
    void OnEnable() override { calls_->push_back("+" + gameObject()->name()); }
    void OnDisable() override { calls_->push_back("-" + gameObject()->name()); }

private:
    std::vector<std::string>* calls_;
};

// The record outlives the engine, whose teardown still disables the states.
struct CallRecord {
    std::vector<std::string> calls;
};

class StateMachineTest : protected CallRecord, public testsupport::EngineFixture {
protected:
    // A machine with the states a, b and c, built as a scene builds them (every child active).
    StateMachine* Build(GameObject* parent = nullptr) {
        engine.RegisterScene("Machine", [this, parent] {
            root = GameObject::Create("Machine", parent);
            machine = root->AddComponent<StateMachine>();
            for (const char* name : {"a", "b", "c"})
                GameObject::Create(name, root)->AddComponent<StateProbe>(&calls);
        });
        engine.LoadScene("Machine");
        Frames(1);
        return machine;
    }
    std::vector<bool> Active() const {
        std::vector<bool> active;
        for (const auto& child : root->children())
            active.push_back(child->activeSelf());
        return active;
    }

    GameObject* root = nullptr;
    StateMachine* machine = nullptr;
};

TEST_F(StateMachineTest, OneStateAtATimeByObjectIndexAndNext) {
    Build();
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false})) << "it starts at its first state";
    EXPECT_EQ(calls, (std::vector<std::string>{"+a"}));
    EXPECT_EQ(machine->CurrentIndex(), 0);

    calls.clear();
    machine->ChangeState(root->GetChild(2));
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(calls, (std::vector<std::string>{"-a", "+c"})) << "the state left ends first";
    machine->ChangeState(1);
    EXPECT_EQ(machine->currentState(), root->GetChild(1));

    // Out of range or a stranger: logged, nothing changes.
    machine->ChangeState(7);
    GameObject* stranger = GameObject::Create("stranger");
    machine->ChangeState(stranger);
    EXPECT_EQ(machine->CurrentIndex(), 1);
    EXPECT_TRUE(log.Contains("no state at index 7"));
    EXPECT_TRUE(log.Contains("'stranger' is not one of its states"));

    machine->NextState();
    EXPECT_EQ(machine->CurrentIndex(), 2);
    calls.clear();
    machine->NextState();
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false})) << "past the last state: none";
    EXPECT_EQ(machine->currentState(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"-c"}));
    machine->NextState();
    EXPECT_EQ(machine->currentState(), nullptr) << "nothing to step from";
}

TEST_F(StateMachineTest, BecomingActiveRestartsAtTheFirstStateAfterAnAbandonedRun) {
    Build();
    machine->ChangeState(2);
    root->SetActive(false);
    calls.clear();
    root->SetActive(true);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(calls, (std::vector<std::string>{"+a"})) << "the abandoned state never woke again";

    // Left after the last state, it starts over as well.
    machine->NextState();
    machine->NextState();
    machine->NextState();
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(machine->CurrentIndex(), 0);
}

} // namespace
