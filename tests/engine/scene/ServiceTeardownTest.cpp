// The order in which an engine's services go when it ends: by their stated stage, not by first use.
#include "engine/scene/Engine.h"
#include "engine/scene/EngineService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the order in which an Engine destroys its services and compares it with their teardown
// stages. Probe destructors append a name to the vector behind gone, which the fixture points at
// its own order member while a test is alive. The tests create services in an inner scope, so the
// engine has ended before the expectations run. Looker and LateAsker call back into the engine
// from their destructors, which is possible because Engine::Current() still answers during
// teardown.
std::vector<std::string>* gone = nullptr;

// N only makes the types distinct, so two services can share a stage. The name is the stage
// number, a dot and N: Probe<World, 1> reports 1.1.
template <TeardownStage Stage, int N> class Probe : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = Stage;
    static std::string Name() { return std::to_string(static_cast<int>(Stage)) + "." + std::to_string(N); }
    ~Probe() override {
        if (gone) gone->push_back(Name());
    }
};

using InterfaceA = Probe<TeardownStage::Interface, 1>;
using InterfaceB = Probe<TeardownStage::Interface, 2>;
using WorldA = Probe<TeardownStage::World, 1>;
using WorldB = Probe<TeardownStage::World, 2>;
using IoA = Probe<TeardownStage::Io, 1>;
using InputA = Probe<TeardownStage::Input, 1>;

// Looks for itself and for a service of a later stage while it goes.
class Looker : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::Interface;
    ~Looker() override {
        Engine& engine = Engine::Current();
        sawItself = engine.FindService<Looker>() != nullptr;
        sawInput = engine.FindService<InputA>() != nullptr;
    }
    // Static because the object is gone when the test reads them. Each starts at the value the
    // test rejects, so a destructor that did not run cannot pass.
    static inline bool sawItself = true;
    static inline bool sawInput = false;
};

// Needs a service that nobody asked for before the engine ended.
class LateAsker : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    // Runs in the World stage; the Io stage is still to come, so the service created here can go
    // in its own turn.
    ~LateAsker() override { Engine::Current().Service<IoA>(); }
};

class ServiceTeardownTest : public ::testing::Test {
protected:
    ServiceTeardownTest() { gone = &order; }
    ~ServiceTeardownTest() override { gone = nullptr; }
    std::vector<std::string> order;
};

TEST_F(ServiceTeardownTest, ServicesGoStageByStageWhateverOrderTheyWereFirstUsedIn) {
    struct Case {
        const char* what;
        void (*use)(Engine&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"first used bottom up",
         [](Engine& e) {
             e.Service<InputA>();
             e.Service<IoA>();
             e.Service<WorldA>();
             e.Service<InterfaceA>();
         },
         {"0.1", "1.1", "2.1", "3.1"}},
        {"first used top down",
         [](Engine& e) {
             e.Service<InterfaceA>();
             e.Service<WorldA>();
             e.Service<IoA>();
             e.Service<InputA>();
         },
         {"0.1", "1.1", "2.1", "3.1"}},
        {"mixed, two to a stage: the later created goes first",
         [](Engine& e) {
             // WorldB is created after WorldA, so 1.2 comes before 1.1; InterfaceA is created
             // after InterfaceB, so 0.1 comes before 0.2.
             e.Service<WorldA>();
             e.Service<InputA>();
             e.Service<InterfaceB>();
             e.Service<WorldB>();
             e.Service<InterfaceA>();
         },
         {"0.1", "0.2", "1.2", "1.1", "3.1"}},
    };
    for (const Case& c : cases) {
        order.clear();
        {
            Engine engine;
            c.use(engine);
        }
        EXPECT_EQ(order, c.expected) << c.what;
    }
}

TEST_F(ServiceTeardownTest, AGoingServiceIsNoLongerFoundAndLaterStagesStillAre) {
    Looker::sawItself = true;
    Looker::sawInput = false;
    {
        Engine engine;
        engine.Service<InputA>();
        engine.Service<Looker>();
    }
    EXPECT_FALSE(Looker::sawItself);
    EXPECT_TRUE(Looker::sawInput);
}

TEST_F(ServiceTeardownTest, AServiceADestructorCreatesGoesToo) {
    {
        Engine engine;
        engine.Service<LateAsker>();
    }
    // LateAsker is no Probe and leaves no name, so the record holds just the IoA made by its
    // destructor.
    EXPECT_EQ(order, std::vector<std::string>{"2.1"});
}

} // namespace
