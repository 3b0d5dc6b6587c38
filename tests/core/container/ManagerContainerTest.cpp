// The manager container: frame-exact start-up, look-ups by exact type, delayed and unique calls.
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "core/container/MessageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace game;

namespace {

// These tests watch a container bring up its managers group by group, one group a frame, and then
// use it to find managers and run delayed work. The test managers write their name and frame
// number to a shared log, which shows both the order and the exact frame of each start.
// MakeContainer builds the container inside a scene, as it would be in the game, and the fixture
// clears the log before each test. The later tests start from a container that is already ready,
// since they are about coroutines and delays and not about start-up.
std::vector<std::string> initLog;

class NamedManager : public GameManager {
public:
    explicit NamedManager(std::string name)
        : name_(std::move(name)) {}
    void Initialize() override {
        // The entry joins name and frame, such as "A@1" for A started on frame 1.
        initLog.push_back(name_ + "@" + std::to_string(engine::Engine::Current().frameCount()));
        // Registration is complete before any Initialize: every manager can be found here.
        sawBus = ManagerExtension::GetManager<MessageManager>() != nullptr;
    }
    bool sawBus = false;

private:
    std::string name_;
};

class ManagerA : public NamedManager {
public:
    ManagerA()
        : NamedManager("A") {}
    // The container files a manager under the type returned here, not under its C++ class, so each
    // class has to name itself.
    std::type_index GetManagerType() const override { return typeid(ManagerA); }
};
class ManagerB : public NamedManager {
public:
    ManagerB()
        : NamedManager("B") {}
    std::type_index GetManagerType() const override { return typeid(ManagerB); }
};
// Claims ManagerA's type: a configuration error.
class Impostor : public NamedManager {
public:
    Impostor()
        : NamedManager("X") {}
    std::type_index GetManagerType() const override { return typeid(ManagerA); }
};

class ContainerTest : public testsupport::EngineFixture {
protected:
    ContainerTest() { initLog.clear(); }

    ManagerContainer* MakeContainer(std::vector<ManagerGroup> groups) {
        // The groups are captured by value because the scene can be loaded again after this call
        // has returned.
        engine.RegisterScene("Splash", [groups] {
            auto* go = engine::GameObject::Create("ManagerContainer");
            // The groups are set after AddComponent, so the container may read them only from its
            // first frame on.
            go->AddComponent<ManagerContainer>()->managerGroups = groups;
        });
        engine.LoadScene("Splash");
        // This is the registered instance, which on a second load is still the first container and
        // not the one just built.
        return ManagerContainer::Instance();
    }
    // Frames until HasInit, counted from the first frame.
    int64_t FrameOfHasInit(ManagerContainer* c) {
        // The limit ends the wait for a container that never becomes ready; -1 then tells that
        // apart from a real frame number.
        for (int i = 0; i < 20 && !c->HasInit(); ++i)
            Frames(1);
        return c->HasInit() ? engine.frameCount() : -1;
    }
};

TEST_F(ContainerTest, GroupsStartOneFrameApartAndHasInitFollowsTwoFramesAfterTheLast) {
    auto a = std::make_shared<ManagerA>();
    auto b = std::make_shared<ManagerB>();
    auto* c = MakeContainer({{{std::make_shared<MessageManager>(), a}}, {}, {{b}}});
    EXPECT_FALSE(c->HasInit());
    EXPECT_EQ(FrameOfHasInit(c), 5);
    // Frame 1: group 1; frame 2: the empty group still costs a frame; frame 3: group 3; HasInit at 5.
    EXPECT_EQ(initLog, (std::vector<std::string>{"A@1", "B@3"}));
    EXPECT_TRUE(a->sawBus && b->sawBus);
    EXPECT_TRUE(c->IsValid());
}

TEST_F(ContainerTest, NoGroupsIsReadyOneFrameAfterStart) {
    auto* c = MakeContainer({});
    // The same sum as with groups: the last group's frame plus two, here 0 + 2.
    EXPECT_EQ(FrameOfHasInit(c), 2);
}

TEST_F(ContainerTest, LookupIsByExactRegisteredType) {
    auto a = std::make_shared<ManagerA>();
    auto* c = MakeContainer({{{a}}});
    Frames(1);
    EXPECT_EQ(c->GetManager<ManagerA>(), a.get());
    EXPECT_EQ(c->GetManager<NamedManager>(), nullptr) << "a base class is not a registered type";
    EXPECT_EQ(c->GetManager<ManagerB>(), nullptr);
}

TEST_F(ContainerTest, DuplicateTypeStopsStartUpBeforeAnyInitialize) {
    // The two classes differ but both return ManagerA's type, and that type is the key that
    // clashes.
    auto* c = MakeContainer({{{std::make_shared<ManagerA>(), std::make_shared<Impostor>()}}});
    EXPECT_EQ(FrameOfHasInit(c), -1);
    // Not even the first of the two was started, so the clash is found while registering.
    EXPECT_TRUE(initLog.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "two managers"), 1);
}

TEST_F(ContainerTest, ContainerSurvivesSceneLoadsAndStaysTheFirstInstance) {
    auto* c = MakeContainer({});
    engine.RegisterScene("MAP_1", [] {});
    engine.LoadScene("MAP_1");
    EXPECT_EQ(ManagerContainer::Instance(), c);
    // The scene builds a second container object here, and Instance must not move to it.
    engine.LoadScene("Splash");
    EXPECT_EQ(ManagerContainer::Instance(), c) << "a second container never replaces the first";
}

TEST_F(ContainerTest, HelpersFailWithoutAContainer) {
    // This fixture makes no container by itself, so the helpers find none and throw instead of
    // returning null.
    EXPECT_THROW(ManagerExtension::GetManager<MessageManager>(), std::logic_error);
    EXPECT_THROW(ManagerExtension::DelayInvoke(
                     nullptr, [] {}, 1),
                 std::logic_error);
}

class ReadyContainerTest : public ContainerTest {
protected:
    ReadyContainerTest() {
        container = MakeContainer({});
        // Two frames are just what a container without groups needs to become ready.
        Frames(2);
    }
    ManagerContainer* container = nullptr;
};

struct Receiver : engine::Component {
    Receiver() {
        // InvokeUnique finds its target by this string, so the name here and the one passed by the
        // test must match.
        RegisterMethod("Refresh", [this] { calls.push_back(engine::Engine::Current().frameCount()); });
    }
    std::vector<int64_t> calls;
};

TEST_F(ReadyContainerTest, DelayInvokeWithZeroRunsOnTheNextFrameOnly) {
    int ran = 0;
    ManagerExtension::DelayInvoke(
        nullptr, [&] { ++ran; }, 0);
    // Even a delay of zero does not run inside the call.
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(ReadyContainerTest, DelayInvokeRunsInRealTimeOnTheChosenHolder) {
    auto* go = engine::GameObject::Create("receiver");
    auto* r = go->AddComponent<Receiver>();
    engine::WeakRef<Receiver> weak(r);
    int onSelf = 0, onHolder = 0;
    engine.SetTimeScale(0);
    // The last argument picks who carries the delay: true ties it to the receiver, false to a
    // holder that outlives it.
    ManagerExtension::DelayInvoke(
        r, [&] { ++onSelf; }, 0.5f, true);
    ManagerExtension::DelayInvoke(
        r, [&] { ++onHolder; }, 0.5f, false);
    // The receiver goes well before the half second is over, so both actions are still pending at
    // this point.
    engine::Object::Destroy(go);
    engine.RunSeconds(1);
    EXPECT_EQ(onSelf, 0) << "dropped with its receiver";
    EXPECT_EQ(onHolder, 1) << "real time: runs at time scale 0, and outlives the receiver";

    int afterDestroyed = 0;
    // A destroyed receiver reads as none through its weak reference: the surviving holder runs the action.
    ManagerExtension::DelayInvoke(
        weak.Get(), [&] { ++afterDestroyed; }, 0.1f, true);
    engine.RunSeconds(1);
    EXPECT_EQ(afterDestroyed, 1);
}

TEST_F(ReadyContainerTest, SceneBoundHolderStopsAtAnyUnloadAndCrossSceneDoesNot) {
    engine.RegisterScene("LOADING", [] {});
    // The scene is added beside the active one, so unloading it later shows that a bound coroutine
    // stops even when the scene that goes is not the one it was started in.
    engine.LoadScene("LOADING", engine::LoadSceneMode::Additive);
    int bound = 0, cross = 0;
    // The counter comes in as a parameter, which the coroutine keeps a copy of; a capture would
    // belong to the lambda object instead.
    auto tick = [](int* counter) -> engine::Routine {
        for (;;) {
            ++*counter;
            co_await engine::NextFrame{};
        }
    };
    auto boundHandle = container->StartCoroutine(tick(&bound), true);
    auto crossHandle = container->StartCoroutine(tick(&cross), false);
    // An empty routine gives an invalid handle and starts nothing.
    EXPECT_FALSE(container->StartCoroutine(engine::Routine{}, false).IsValid());
    Frames(1);
    engine.UnloadSceneAsync("LOADING");
    Frames(3);
    EXPECT_FALSE(boundHandle.IsRunning());
    EXPECT_TRUE(crossHandle.IsRunning());
    // One step runs at the start, one in the frame before the unload and three after it: 1 + 1 +
    // 3.
    EXPECT_EQ(cross, 5);
}

TEST_F(ReadyContainerTest, ContainerDelayInvokeFollowsTheChosenClock) {
    int game = 0, real = 0;
    engine.SetTimeScale(0);
    // The third argument chooses the clock: true follows the time scale, which is 0 here, and
    // false follows real time.
    container->DelayInvoke([&] { ++game; }, 0.5f, true, false);
    container->DelayInvoke([&] { ++real; }, 0.5f, false, false);
    engine.RunSeconds(1);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
}

TEST_F(ReadyContainerTest, InvokeUniqueCollapsesRepeatedRequests) {
    auto* r = engine::GameObject::Create("receiver")->AddComponent<Receiver>();
    const int64_t start = engine.frameCount();
    for (int i = 0; i < 3; ++i) {
        // At 60 frames a second, 0.1 s is 6 frames, so the requests come at frames 0, 6 and 12.
        // Each one replaces the pending call and starts the wait anew; if the first were kept, the
        // call would come at frame 60.
        ManagerExtension::InvokeUnique(r, "Refresh", 1.0f);
        engine.RunSeconds(0.1);
    }
    // Long enough for calls from the earlier requests to show up too, had they not been replaced.
    engine.RunSeconds(2);
    ASSERT_EQ(r->calls.size(), 1u);
    // The third call came 12 frames in; the invocation is 60 frames after it.
    EXPECT_EQ(r->calls[0] - start, 12 + 60);
}

} // namespace
