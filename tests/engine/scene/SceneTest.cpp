// Scene loading and unloading, survivors, notices, and templates.
#include "engine/scene/Scene.h"
#include "engine/scene/Component.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WeakRef.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Loads and unloads scenes, builds objects from templates, and checks the engine's state along
// with the notices it sends. The fixture registers three scenes that each build one root with a
// Marker, and it lists the notices in the order they arrive. A plain load between frames acts at
// once, while a load asked for inside a frame and the async calls need frames to pass, so those
// tests step the engine before they look at the result.
struct Marker : Component {};

class SceneTest : public testsupport::EngineFixture {
protected:
    SceneTest() {
        for (const char* name : {"A", "B", "C"}) {
            // The builder runs at load time, long after this loop, so it copies name; the pointer
            // stays valid because it leads to a string literal.
            engine.RegisterScene(
                name, [name] { GameObject::Create(std::string(name) + "-root")->AddComponent<Marker>(); });
        }
        engine.sceneLoaded().Subscribe([this](const std::string& n) { notices.push_back("loaded " + n); });
        engine.sceneUnloaded().Subscribe(
            [this](const std::string& n) { notices.push_back("unloaded " + n); });
    }
    std::vector<std::string> notices;
};

TEST_F(SceneTest, SingleLoadReplacesEveryScenButTheSurvivors) {
    engine.LoadScene("A");
    auto* keeper = GameObject::Create("keeper");
    // Without this, keeper would go with A, the scene that was active when it was made.
    GameObject::DontDestroyOnLoad(keeper);
    engine.LoadScene("B", LoadSceneMode::Additive);
    EXPECT_EQ(engine.sceneCount(), 2);
    // An additive load does not change which scene is active.
    EXPECT_EQ(engine.activeScene()->name(), "A");
    WeakRef<GameObject> weakKeeper(keeper);
    engine.LoadScene("C");
    EXPECT_EQ(engine.sceneCount(), 1);
    EXPECT_EQ(engine.activeScene()->name(), "C");
    EXPECT_TRUE(weakKeeper);
    // Both old scenes are reported gone, in the order they were loaded, before C is reported
    // loaded.
    EXPECT_EQ(notices,
              (std::vector<std::string>{"loaded A", "loaded B", "unloaded A", "unloaded B", "loaded C"}));
}

TEST_F(SceneTest, LoadInsideAFrameTakesEffectAtItsEnd) {
    engine.LoadScene("A");
    struct Loader : Component {
        void Update() override {
            if (!done) {
                done = true;
                SceneManager::LoadScene("B");
                // Still A, because swapping scenes here would destroy this component in the middle
                // of its own Update.
                EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
            }
        }
        bool done = false;
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    Frames(1);
    EXPECT_EQ(engine.activeScene()->name(), "B");
}

TEST_F(SceneTest, AsyncLoadAndUnloadCompleteOnALaterFrame) {
    engine.LoadScene("A");
    auto op = SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    EXPECT_FALSE(op->isDone());
    Frames(1);
    EXPECT_TRUE(op->isDone()) << "asked between frames: done at the end of the next one";
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine.sceneCount(), 2);

    struct AsyncLoader : Component {
        void Update() override {
            // The stored operation doubles as the guard that keeps later frames from asking for C
            // again.
            if (!op) op = SceneManager::LoadSceneAsync("C", LoadSceneMode::Additive);
        }
        std::shared_ptr<AsyncOperation> op;
    };
    auto* loader = GameObject::Create("loader")->AddComponent<AsyncLoader>();
    Frames(1);
    ASSERT_NE(loader->op, nullptr);
    EXPECT_FALSE(loader->op->isDone()) << "asked inside a frame: never done in that frame";
    EXPECT_GT(loader->op->progress(), 0.0f);
    Frames(1);
    EXPECT_TRUE(loader->op->isDone());

    auto unload = SceneManager::UnloadSceneAsync("A");
    Frames(2);
    EXPECT_TRUE(unload->isDone());
    // Of the three loaded scenes B and C remain, each with its one Marker, and B takes over as the
    // active scene from A.
    EXPECT_EQ(engine.sceneCount(), 2);
    EXPECT_EQ(engine.activeScene()->name(), "B");
    EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 2u);
    // An unknown name gives no operation at all, so a caller has to check for null before using
    // the result.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("nope"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
    engine.LoadScene("A");
    // This load would replace A, so the name has to be found before anything is unloaded.
    engine.LoadScene("Missing");
    EXPECT_EQ(engine.activeScene()->name(), "A");
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing"), 1);
}

TEST_F(SceneTest, TemplatesInstantiateUnderAParentNowOrLater) {
    // Instantiate hands back what the builder returns, so that must be the root and not the Lid
    // made last.
    engine.RegisterTemplate("Crate", [](GameObject* parent) {
        auto* root = GameObject::Create("Crate", parent);
        GameObject::Create("Lid", root)->AddComponent<Marker>();
        return root;
    });
    auto* parent = GameObject::Create("parent");
    GameObject* crate = engine.Instantiate("Crate", parent);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->parent(), parent);
    EXPECT_NE(crate->FindChild("Lid"), nullptr);

    GameObject* later = nullptr;
    // Counts the callbacks, because later alone cannot tell a call with nullptr from no call.
    int calls = 0;
    engine.InstantiateAsync("Crate", parent, [&](GameObject* go) { later = go, ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(parent->childCount(), 2u);

    engine.InstantiateAsync("Crate", parent, [&](GameObject* go) { later = go, ++calls; });
    // The parent goes before the crate is built. The callback still comes, with nullptr, so the
    // caller learns that nothing was made; later held the previous crate until then.
    Object::Destroy(parent);
    Frames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(later, nullptr) << "a destroyed parent gets no child";
    EXPECT_EQ(engine.Instantiate("Nope"), nullptr);
}

} // namespace
