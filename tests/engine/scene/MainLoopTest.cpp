// The frame order, component lifecycle, activation and deferred destruction.
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/WorldPose.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks the frame loop mostly by letting components write tagged lines into a shared journal and
// comparing them with the expected order. The fixture points journal at its own notes while a test
// runs, and the components and the coroutine reach it through Note. A typical test builds its
// objects, clears the lines from the setup, steps frames and compares what is left. The later
// tests look at time, notices, lookups and transforms directly.
std::vector<std::string>* journal = nullptr;
// Does nothing while journal is null, so components may call it when no fixture is there to
// listen.
void Note(const std::string& s) {
    if (journal) journal->push_back(s);
}

// Logs its lifecycle calls under a tag that is independent of the object's name. Update and
// LateUpdate are logged only on request, so tests that run frames for another reason keep a short
// journal.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag, int order = 0)
        : tag_(std::move(tag))
        , order_(order) {
        // Invoke finds methods by name, so "Ping" has to be registered before a test can schedule
        // it.
        RegisterMethod("Ping", [this] { Note(tag_ + ".Ping"); });
    }
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Note(tag_ + ".Awake"); }
    void OnEnable() override { Note(tag_ + ".OnEnable"); }
    void Start() override { Note(tag_ + ".Start"); }
    void Update() override {
        if (logUpdates) Note(tag_ + ".Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note(tag_ + ".LateUpdate");
    }
    void OnDisable() override { Note(tag_ + ".OnDisable"); }
    void OnDestroy() override { Note(tag_ + ".OnDestroy"); }
    bool logUpdates = false;

private:
    std::string tag_;
    int order_;
};

class MainLoopTest : public testsupport::EngineFixture {
protected:
    MainLoopTest() { journal = &notes; }
    // This body runs before notes and then the base fixture are destroyed, so callbacks during the
    // base's teardown find a null journal and not a dead vector.
    ~MainLoopTest() override { journal = nullptr; }
    std::vector<std::string> notes;
};

// Never ends by itself. The start call runs it up to the first NextFrame, which logs nothing;
// after that each frame gives "routine" and then "endOfFrame".
Routine FrameRoutine(Recorder*) {
    for (;;) {
        co_await NextFrame{};
        Note("routine");
        co_await WaitEndOfFrame{};
        Note("endOfFrame");
    }
}

// Frame passes call a component whose class, or a class between it and Component, has the call; the order
// across classes stays the execution order, then creation.
class Counted : public Component {
public:
    void Update() override { Note(name() + ".Update"); }
};
class InheritsUpdate : public Counted {};
class OwnLateUpdate : public Component {
public:
    int ExecutionOrder() const override { return -5; }

private:
    void LateUpdate() override { Note(name() + ".LateUpdate"); } // declared private, still called
};
class NoCalls : public Component {};

TEST_F(MainLoopTest, PassesCallEveryClassThatHasTheCallInExecutionOrder) {
    GameObject::Create("a")->AddComponent<InheritsUpdate>();
    GameObject::Create("b")->AddComponent<NoCalls>();
    GameObject::Create("c")->AddComponent<OwnLateUpdate>();
    GameObject::Create("d")->AddComponent<Counted>();
    Frames(1); // Start
    notes.clear();
    Frames(1);
    // The object c has the order -5 and still comes last, because the whole Update pass is over
    // before the LateUpdate pass begins. Both a and d leave the order alone, so creation decides
    // between them.
    EXPECT_EQ(notes, (std::vector<std::string>{"a.Update", "d.Update", "c.LateUpdate"}));
}

TEST_F(MainLoopTest, FrameRunsItsPassesInOrder) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    r->logUpdates = true;
    r->StartCoroutine(FrameRoutine(r));
    // A zero delay still waits for the frame: the call lands after the routine's step and before
    // LateUpdate.
    r->Invoke("Ping", 0);
    // Awake and OnEnable were logged while the component was added; dropping them leaves only what
    // the frame itself does.
    notes.clear();
    Frames(1);
    EXPECT_EQ(notes, (std::vector<std::string>{"a.Start", "a.Update", "routine", "a.Ping", "a.LateUpdate",
                                               "endOfFrame"}));
}

TEST_F(MainLoopTest, SceneBuildWakesEverythingAfterTheTreeExistsInExecutionOrder) {
    // Awake waits until the builder has returned. That is why "early" with order -5 wakes before
    // "late" with order 10 although it is made second, and why "hidden", switched off inside the
    // builder, is not woken at all.
    engine.RegisterScene("S", [] {
        auto* root = GameObject::Create("root");
        root->AddComponent<Recorder>("late", 10);
        auto* child = GameObject::Create("child", root);
        child->AddComponent<Recorder>("early", -5);
        auto* hidden = GameObject::Create("hidden", root);
        hidden->AddComponent<Recorder>("hidden");
        hidden->SetActive(false);
    });
    engine.LoadScene("S");
    // All Awake calls come before the first OnEnable; a component does not get both in turn.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"early.Awake", "late.Awake", "early.OnEnable", "late.OnEnable"}));
    notes.clear();
    Frames(1);
    EXPECT_EQ(notes, (std::vector<std::string>{"early.Start", "late.Start"}));
    notes.clear();
    // The first activation delivers the Awake that the build held back, within SetActive and
    // without a frame.
    engine.GetSceneByName("S")->roots()[0]->FindChild("hidden")->SetActive(true);
    EXPECT_EQ(notes, (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(MainLoopTest, DestructionIsDeferredToTheEndOfTheFrame) {
    auto* go = GameObject::Create("doomed");
    auto* child = GameObject::Create("child", go);
    child->AddComponent<Recorder>("c");
    // Weak references turn false once their object is gone, so they can be tested after the frame
    // in which go and child become dangling pointers.
    WeakRef<GameObject> weakGo(go);
    WeakRef<GameObject> weakChild(child);
    Frames(1);
    notes.clear();
    Object::Destroy(go);
    EXPECT_TRUE(weakGo) << "still usable until the frame ends";
    EXPECT_TRUE(go->IsMarkedForDestroy());
    // Destroy was called between frames, so the objects last through this frame and go at its end,
    // the child together with its parent.
    Frames(1);
    EXPECT_FALSE(weakGo);
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(notes, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    // Passing true includes inactive objects, so a component that was merely switched off would
    // still be found here.
    EXPECT_TRUE(engine.FindObjectsOfType<Recorder>(true).empty());
}

TEST_F(MainLoopTest, DeactivationDisablesAndStopsRoutinesButKeepsState) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    auto handle = r->StartCoroutine(FrameRoutine(r));
    Frames(1);
    notes.clear();
    go->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    Frames(2);
    EXPECT_EQ(notes, (std::vector<std::string>{"a.OnDisable"}));
    go->SetActive(true);
    Frames(1);
    // Neither Awake nor Start is repeated, and the stopped routine does not come back: a resumed
    // one would add "routine" to this list.
    EXPECT_EQ(notes, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"})) << "Start runs once only";
}

TEST_F(MainLoopTest, UpdateThrowingIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Made before r and with the same order, so its throw comes first and r is reached only if the
    // pass goes on.
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* r = GameObject::Create("r")->AddComponent<Recorder>("r");
    r->logUpdates = true;
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "r.Update"), notes.end());
}

TEST_F(MainLoopTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // Without this flag each later frame would add another Recorder and more lines to the
            // journal.
            if (!spawned) {
                spawned = true;
                GameObject::Create("spawned")->AddComponent<Recorder>("s")->logUpdates = true;
            }
        }
        bool spawned = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1);
    // AddComponent wakes and enables at once, even in the middle of a pass; Start and the first
    // Update wait for the next frame.
    EXPECT_EQ(notes, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    Frames(1);
    EXPECT_EQ(notes[2], "s.Start");
    EXPECT_EQ(notes[3], "s.Update");
}

TEST_F(MainLoopTest, TimeScaleSlowsGameTimeButNotRealTime) {
    engine.SetTimeScale(0.5);
    engine.RunSeconds(2);
    // Two real seconds make 120 frames, so a frame lasts 1/60 s. At scale 0.5 each adds 1/120 s of
    // game time, and 120 of them make 1 s.
    EXPECT_EQ(engine.frameCount(), 120);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-9);
}

TEST_F(MainLoopTest, InvokeRunsAfterItsDelayAndCanBeCancelled) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>("a");
    r->Invoke("Ping", 0.5);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // The 0.5 s delay is 30 frames of 1/60 s and 0.49 s is only 29.4 of them, so the call comes
    // due in the single frame after this.
    engine.RunSeconds(0.49);
    EXPECT_TRUE(notes.empty() || notes.back() != "a.Ping");
    Frames(1);
    EXPECT_EQ(notes.back(), "a.Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    r->Invoke("Ping", 0.1);
    r->CancelInvoke("Ping");
    notes.clear();
    engine.RunSeconds(1);
    EXPECT_TRUE(notes.empty());
    // No frame runs before the check below, so an unknown name is reported by the Invoke call
    // itself and not when the delay ends.
    r->Invoke("Missing", 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing"), 1);
}

TEST_F(MainLoopTest, InvokeOnDestroyedComponentNeverRuns) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    // The delay is 6 frames, while the destroyed component lasts only to the end of the next one,
    // so the call would come due after it is gone.
    r->Invoke("Ping", 0.1);
    Object::Destroy(go);
    notes.clear();
    engine.RunSeconds(1);
    EXPECT_TRUE(std::find(notes.begin(), notes.end(), "a.Ping") == notes.end());
}

TEST_F(MainLoopTest, PauseAndQuitNoticesReachSubscribersInOrder) {
    engine.pauseNotice().Subscribe([&](bool p) { notes.push_back(std::string("first:") + (p ? "1" : "0")); });
    engine.pauseNotice().Subscribe(
        [&](bool p) { notes.push_back(std::string("second:") + (p ? "1" : "0")); });
    engine.quitNotice().Subscribe([&] { notes.push_back("quit"); });
    // No frame runs in this test: the subscribers are called from within SetPaused and Quit.
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Quit();
    EXPECT_EQ(notes, (std::vector<std::string>{"first:1", "second:1", "first:0", "second:0", "quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainLoopTest, LookupsFindComponentsAcrossTheTree) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root);
    auto* leaf = GameObject::Create("leaf", mid);
    auto* top = root->AddComponent<Recorder>("top");
    auto* bottom = leaf->AddComponent<Recorder>("bottom");
    // Switches off leaf along with mid, although leaf's own flag is not touched, so "bottom" is
    // skipped by lookups that do not ask for inactive objects.
    mid->SetActive(false);
    // The search begins at the object itself, so leaf's own component wins over the one on root.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(true), bottom);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), top);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->FindChild("mid"), mid);
    EXPECT_EQ(root->FindChild("leaf"), nullptr) << "direct children only";
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 2u);
}

// Poses kept by a scope are exactly what is composed without one, also after a parent moves or an object
// changes parent while the scope stands.
TEST_F(MainLoopTest, PoseScopeAnswersWhatComposingAnswers) {
    auto* grid = GameObject::Create("grid");
    grid->transform().localPosition = {3, 1, 0};
    auto* holder = GameObject::Create("holder", grid);
    holder->transform().localScale = {2, 0.5f, 1};
    holder->transform().localRotationZ = 30;
    auto* other = GameObject::Create("other", grid);
    other->transform().localPosition = {-4, 2, 1};
    auto* leaf = GameObject::Create("leaf", holder);
    leaf->transform().localPosition = {1, 1, 0};
    std::vector<WorldPose> plain;
    // Reads four times, with one change before each of the last three: the grid moves, the holder
    // turns, the leaf changes parent. Both runs share this sequence, so the step number can index
    // the plain results.
    auto steps = [&](const std::function<void(int)>& read) {
        read(0);
        grid->transform().localPosition = {5, -2, 0};
        read(1);
        holder->transform().localRotationZ = 75;
        read(2);
        leaf->SetParent(other);
        read(3);
    };
    steps([&](int) { plain.push_back(WorldPose::Of(leaf->transform())); });
    // The same again from the start, read inside one scope.
    grid->transform().localPosition = {3, 1, 0};
    holder->transform().localRotationZ = 30;
    leaf->SetParent(holder);
    // Made only now, so plain holds poses composed without a scope; it stands until the test ends
    // and covers all four steps.
    const PoseCacheScope scope;
    steps([&](int step) {
        const WorldPose kept = WorldPose::Of(leaf->transform());
        EXPECT_EQ(kept, plain[static_cast<std::size_t>(step)]) << "step " << step;
        EXPECT_EQ(WorldPose::Of(leaf->transform()), kept) << "read twice, step " << step;
    });
}

TEST_F(MainLoopTest, WorldTransformsComposeThroughParents) {
    auto* parent = GameObject::Create("p");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    auto* child = GameObject::Create("c", parent);
    child->transform().localPosition = {1, 1, 0};
    // The parent's scale applies before its offset: 1 * 2 + 10 = 12 and 1 * 2 + 0 = 2.
    EXPECT_EQ(child->transform().position(), Vector3(12, 2, 0));
    child->transform().SetPosition({0, 0, 0});
    // The same sum backwards: (0 - 10) / 2 = -5 and (0 - 0) / 2 = 0.
    EXPECT_EQ(child->transform().localPosition, Vector3(-5, 0, 0));
    // Passing true keeps the world position, so the local one has to change from (-5, 0, 0) to (0,
    // 0, 0) once there is no parent.
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->transform().position(), Vector3(0, 0, 0));
}

} // namespace
