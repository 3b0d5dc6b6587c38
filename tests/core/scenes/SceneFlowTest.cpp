// Scene flow: the overlay swap and its bar, the direct change from a built-in scene, the splash gates asked
// from the end, the reset scene's wait, the island curtain, the version text and the privacy notice.
#include "core/bundles/AddressableController.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/player/PlayerClassifyController.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/scenes/CloudOpenScene.h"
#include "core/scenes/LoadSceneController.h"
#include "core/scenes/NoticePopup.h"
#include "core/scenes/ResetScene.h"
#include "core/scenes/SceneController.h"
#include "core/scenes/SplashUIController.h"
#include "core/scenes/VersionText.h"
#include "data/ShippedContentFixture.h"
#include "data/save/PlayerPrefController.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RemoteContent.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cmath>

using namespace game;

namespace {

// Steps scene changes frame by frame and checks which scenes are loaded, which is active and what
// the controller believes. SceneFlowTest loads Boot, whose controller survives later loads, and
// registers the overlay and several empty scenes to change between. A test asks for a change,
// steps frames until the swap has ended and often two more for the overlay's unload.
// SplashGateTest and WithBusTest add splash gates and a running message bus. The requests that
// load and unload scenes are static and can be replaced, so they have to be put back afterwards.
constexpr float kBarWidth = 600;

// A gate whose answer the test sets, counting how often it is asked.
class TestGate : public engine::Component, public IPLayerValidionChecker {
public:
    bool IsValid() override {
        ++asked;
        return valid;
    }
    bool valid = false;
    int asked = 0;
};

void BuildOverlay() {
    auto* root = engine::GameObject::Create("Overlay");
    auto* overlay = root->AddComponent<LoadSceneController>();
    auto* bar = engine::GameObject::Create("Mask", root);
    auto& rt = engine::RectTransform::Of(bar);
    // This width counts as the full bar. UpdateLoadingBar scales it by the progress, so 0.5 gives
    // 300, and leaves the height of 30 alone.
    rt.SetSizeDelta({kBarWidth, 30});
    overlay->mask = &rt;
    overlay->loadingText = engine::GameObject::Create("Text", root)->AddComponent<engine::Text>();
    overlay->images = {engine::GameObject::Create("Back", root)->AddComponent<engine::Image>()};
}

class SceneFlowTest : public testsupport::NeedsShippedContent, public testsupport::EngineFixture {
protected:
    SceneFlowTest() {
        engine::PlayerPrefs::Reload();
        engine.RegisterScene("LOADING", BuildOverlay);
        engine.RegisterScene("Boot", [this] {
            auto* services = engine::GameObject::Create("Services");
            // The controller is a child of this object and so survives with it when a later load
            // replaces Boot.
            engine::GameObject::DontDestroyOnLoad(services);
            scenes = engine::GameObject::Create("SceneController", services)->AddComponent<SceneController>();
        });
        for (const char* name : {"From", "To", "MAP_1", "Other"})
            engine.RegisterScene(name, [] {});
        // Loading Boot runs the builder that sets scenes, so it has to happen before a test uses
        // that pointer.
        engine.LoadScene("Boot");
    }
    // A test may have put its own requests into SceneController. They are static and would
    // otherwise still answer in the next test.
    ~SceneFlowTest() override { SceneController::UseRemoteContentScenes(); }

    std::string Active() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }
    bool Loaded(const std::string& name) const { return engine.GetSceneByName(name) != nullptr; }
    // Steps until the controller's swap has ended (bounded).
    void FinishSwap() {
        // The limit is 600 frames, or 10 s at 60 frames a second, so a swap that hangs fails the
        // test and does not block the run.
        for (int i = 0; i < 600 && scenes->isSwapping(); ++i)
            Frames(1);
        // A fatal assertion leaves only this helper; the calling test continues after it.
        ASSERT_FALSE(scenes->isSwapping());
    }

    testsupport::TempDataFolder folder;
    SceneController* scenes = nullptr;
};

TEST_F(SceneFlowTest, TheBarShowsTheWholePercentAndItsShareOfTheWidth) {
    engine.LoadScene("LOADING", engine::LoadSceneMode::Additive);
    Frames(1);
    auto* overlay = engine.FindObjectOfType<LoadSceneController>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->loadingText.Get()->text, "0%") << "it starts empty";
    EXPECT_EQ(overlay->mask.Get()->sizeDelta().x, 0);
    struct Case {
        float p;
        const char* text;
    };
    // Percentages are cut, not rounded: 0.999 reads 99%. The nearest float to 0.29 lies just below
    // it, so cutting its product with 100 in double precision would give 28%; the case holds the
    // text at 29%.
    for (const Case& c :
         {Case{0.999f, "99%"}, Case{0.29f, "29%"}, Case{0.5f, "50%"}, Case{1, "100%"}, Case{0, "0%"}}) {
        overlay->UpdateLoadingBar(c.p);
        EXPECT_EQ(overlay->loadingText.Get()->text, c.text) << c.p;
        EXPECT_FLOAT_EQ(overlay->mask.Get()->sizeDelta().x, kBarWidth * c.p);
        EXPECT_FLOAT_EQ(overlay->mask.Get()->sizeDelta().y, 30) << "the height stays";
    }
}

TEST_F(SceneFlowTest, TheOverlayFadesInAndOutInRealTime) {
    engine.LoadScene("LOADING", engine::LoadSceneMode::Additive);
    // With game time stopped, the fade can progress only if it runs on unscaled time.
    engine.SetTimeScale(0);
    Frames(1);
    auto* overlay = engine.FindObjectOfType<LoadSceneController>();
    auto* image = overlay->images.front().Get();
    EXPECT_EQ(image->color.a, 0);
    // The fade is complete by the 31st frame, so a linear one would stand near 0.5 or above after
    // 15.
    Frames(15);
    EXPECT_GT(image->color.a, 0);
    EXPECT_LT(image->color.a, 0.5f) << "ease-in: slow at first";
    Frames(16);
    EXPECT_EQ(image->color.a, 1);
    EXPECT_EQ(overlay->loadingText.Get()->color.a, 1);
    overlay->FadeOut();
    Frames(31);
    EXPECT_EQ(image->color.a, 0);
}

TEST_F(SceneFlowTest, TheBarGrowsSlowlyWhileUnloadingAndFromHalfWhileLoading) {
    engine.LoadScene("From", engine::LoadSceneMode::Additive);
    scenes->LoadSceneInstantly("From");
    Frames(2);
    ASSERT_EQ(scenes->currentScene(), "From");

    // The test decides how far the unload and the load have come.
    auto unload = std::make_shared<engine::ContentRequest<std::string>>();
    auto load = std::make_shared<engine::ContentRequest<std::string>>();
    // Only the load of "To" and the unload of "From" are held by the test. The other names, the
    // overlay among them, take the normal way, so the swap around these two steps is the real one.
    SceneController::SetBundleSceneRequests(
        [load](const std::string& name, engine::LoadSceneMode mode) {
            if (name != "To") return engine::RemoteContent::Current().LoadScene(name, mode);
            return load;
        },
        [unload](const std::string& name) {
            if (name != "From") return engine::RemoteContent::Current().UnloadScene(name);
            return unload;
        });
    scenes->LoadScene("To", true, true);

    std::vector<float> unloadBars, loadBars;
    float last = 0;
    // Notes each new bar position as a share of the full width and checks it against the cap for
    // the current phase. Frames without an overlay, or before it has measured its width, are
    // skipped, which also avoids a division by zero.
    auto watch = [&](std::vector<float>& into, float cap) {
        auto* overlay = engine.FindObjectOfType<LoadSceneController>();
        if (!overlay || overlay->originMaskWidth == 0) return;
        const float bar = overlay->mask.Get()->sizeDelta().x / overlay->originMaskWidth;
        if (bar != last) into.push_back(bar);
        EXPECT_LE(bar, cap + 1e-6f);
        last = bar;
    };
    // The overlay's 0.4 s and the 0.1 s after the unload starts come first.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        watch(unloadBars, 0);
    }
    // Values repeat to give the bar time to catch up. A completion of 0.3 aims at 0.15, which
    // takes at least three steps of no more than 0.06; 0.9 aims at 0.45.
    const float completions[] = {0.3f, 0.3f, 0.6f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (float c : completions) {
        unload->SetProgress(c);
        for (int i = 0; i < 6; ++i) {
            Frames(1);
            watch(unloadBars, c * 0.5f);
        }
    }
    // The held request only reports progress. The scene has to be unloaded in the engine as well,
    // before the request says it is done.
    engine.UnloadSceneAsync("From");
    unload->Succeed("From");
    for (float c : {0.f, 0.4f, 0.8f}) {
        load->SetProgress(c);
        for (int i = 0; i < 6; ++i) {
            Frames(1);
            // At completion 0 the load phase shows (0 + 1) x 0.5 = 0.5. That value goes to
            // unloadBars as its last entry, so loadBars begins with (0.4 + 1) x 0.5 = 0.7.
            watch(c == 0 ? unloadBars : loadBars, 1);
        }
    }
    // As with the unload, the engine loads the scene first and the request reports it afterwards,
    // so the swap finds "To" present.
    engine.LoadScene("To", engine::LoadSceneMode::Additive);
    load->Succeed("To");
    FinishSwap();
    Frames(2);

    ASSERT_FALSE(unloadBars.empty());
    float previous = 0;
    for (float bar : unloadBars) {
        if (bar >= 0.5f) break; // the load phase began
        EXPECT_LE(bar - previous, 0.06f + 1e-6f) << "at most one step per poll";
        previous = bar;
    }
    // Leaves out the last entry, the 0.5 of the load phase. The highest bar of the unload itself
    // is 0.9 x 0.5 = 0.45.
    EXPECT_FLOAT_EQ(*std::max_element(unloadBars.begin(), unloadBars.end() - 1), 0.45f);
    EXPECT_EQ(loadBars, (std::vector<float>{0.7f, 0.9f})) << "(completion + 1) x 0.5, nothing at completion";
    EXPECT_EQ(Active(), "To");
    EXPECT_EQ(scenes->currentScene(), "To");
    EXPECT_FALSE(Loaded("LOADING"));
}

TEST_F(SceneFlowTest, AnOverlaySwapEndsOnTheTargetWithTheOverlayGone) {
    scenes->LoadSceneInstantly("From");
    Frames(2);
    scenes->LoadScene("To");
    Frames(10);
    EXPECT_TRUE(Loaded("LOADING"));
    FinishSwap();
    Frames(2); // the overlay's unload
    EXPECT_FALSE(Loaded("From"));
    EXPECT_FALSE(Loaded("LOADING"));
    EXPECT_EQ(Active(), "To");
    EXPECT_EQ(scenes->currentScene(), "To");
    // The clock runs from the engine's start, so it also includes the frames stepped before the
    // swap. The waits alone make 1.5 s, which leaves less than half a second for everything else.
    const double seconds = engine.unscaledTime();
    EXPECT_GT(seconds, 0.4 + 0.1 + 1.0) << "the overlay's own waits";
    EXPECT_LT(seconds, 2.0);
}

TEST_F(SceneFlowTest, ASwapAskedWhileOneRunsIsDroppedForTheSameSceneAndFollowsForAnother) {
    scenes->LoadSceneInstantly("From");
    Frames(2);
    std::vector<std::string> loaded;
    // Subscribed after "From" is in place, so the list holds nothing but what the swaps load.
    engine.sceneLoaded().Subscribe([&](const std::string& name) { loaded.push_back(name); });
    scenes->LoadScene("To");
    scenes->LoadScene("To"); // a double press
    Frames(20);
    EXPECT_TRUE(log.Contains("To is already being loaded"));
    scenes->LoadScene("MAP_1");
    // One request can wait, and a newer one replaces it. MAP_1 is therefore missing from the list
    // of loaded scenes below.
    scenes->LoadScene("Other"); // the latest wins
    FinishSwap();
    EXPECT_EQ(scenes->currentScene(), "To");
    Frames(1);
    EXPECT_TRUE(scenes->isSwapping()) << "the waiting request starts once the first swap has ended";
    FinishSwap();
    Frames(2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"LOADING", "To", "LOADING", "Other"}));
    EXPECT_EQ(Active(), "Other");
    EXPECT_EQ(engine.sceneCount(), 1);
    // Gives a request wrongly left waiting a full second to start.
    Frames(60);
    EXPECT_FALSE(scenes->isSwapping()) << "nothing else was waiting";
}

TEST_F(SceneFlowTest, FromBundlesToBuiltInDoesNothing) {
    scenes->LoadSceneInstantly("From");
    Frames(2);
    // The flags say whether the present scene and the target come from bundles. Both true gives
    // the bundle swap with overlay, both false the built-in one, and false with true the direct
    // change; this remaining pair is ignored.
    scenes->LoadScene("To", true, false);
    // Two seconds are longer than a whole overlay swap takes, so a change that had started would
    // show by now.
    Frames(120);
    EXPECT_FALSE(Loaded("To"));
    EXPECT_FALSE(Loaded("LOADING"));
    EXPECT_EQ(scenes->currentScene(), "From");
}

TEST_F(SceneFlowTest, TheDirectChangeLoadsTheTargetAndUnloadsTheBuiltInScene) {
    ASSERT_EQ(Active(), "Boot");
    std::vector<std::pair<std::string, int64_t>> loads;
    engine.sceneLoaded().Subscribe(
        [&](const std::string& name) { loads.emplace_back(name, engine.frameCount()); });
    // Unloads go into the same list with a minus sign in front, so the order of loads and unloads
    // can be checked together.
    engine.sceneUnloaded().Subscribe(
        [&](const std::string& name) { loads.emplace_back("-" + name, engine.frameCount()); });
    scenes->LoadScene("From", false, true);
    // Asked while the first change is still to run. It has to wait for canLoadScene, and by then
    // the active scene is "From", which is the one it unloads.
    scenes->LoadScene("To", false, true);
    Frames(1);
    EXPECT_FALSE(scenes->canLoadScene) << "held while the change runs";
    Frames(40);
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].first, "From");
    EXPECT_EQ(loads[1].first, "-Boot") << "the built-in scene goes once the target is there";
    EXPECT_EQ(loads[2].first, "To") << "the second change waited for the lock";
    EXPECT_GT(loads[2].second, loads[0].second);
    EXPECT_EQ(loads[3].first, "-From");
    EXPECT_FALSE(Loaded("LOADING")) << "no overlay";
    EXPECT_FALSE(Loaded("From")) << "the second change unloads the scene that was active";
    EXPECT_EQ(Active(), "To");
    EXPECT_EQ(scenes->currentScene(), "To");
    EXPECT_TRUE(scenes->canLoadScene);
}

TEST_F(SceneFlowTest, TheBuiltInOverlaySwapUsesTheEngineScenes) {
    engine.LoadScene("From");
    scenes->LoadScene("To", false, false);
    Frames(2);
    // This is the lock that the direct change uses too. It has to be open again at the end, or a
    // later change would go on waiting.
    EXPECT_FALSE(scenes->canLoadScene);
    FinishSwap();
    Frames(2);
    EXPECT_EQ(Active(), "To");
    EXPECT_FALSE(Loaded("From"));
    EXPECT_FALSE(Loaded("LOADING"));
    EXPECT_TRUE(scenes->canLoadScene);
}

TEST_F(SceneFlowTest, LoadingInstantlyLeavesOnlyTheTarget) {
    // With Boot, three scenes are loaded before the instant load, which has to remove them all.
    engine.LoadScene("From", engine::LoadSceneMode::Additive);
    engine.LoadScene("Other", engine::LoadSceneMode::Additive);
    scenes->LoadSceneInstantly("To");
    Frames(2);
    EXPECT_EQ(engine.sceneCount(), 1);
    EXPECT_EQ(Active(), "To");
    EXPECT_EQ(scenes->currentScene(), "To");
    EXPECT_NE(SceneController::Instance(), nullptr) << "the controller survives";
}

class SplashGateTest : public SceneFlowTest {
protected:
    SplashGateTest() {
        bundles = engine::GameObject::Create("Bundles")->AddComponent<AddressableController>();
        auto* a = engine::GameObject::Create("A");
        auto* b = engine::GameObject::Create("B");
        auto* c = engine::GameObject::Create("C");
        auto* plain = engine::GameObject::Create("NoGate");
        gateA = a->AddComponent<TestGate>();
        gateB = b->AddComponent<TestGate>();
        gateC = c->AddComponent<TestGate>();
        gateA->valid = true;
        gateC->valid = true;
        splash = engine::GameObject::Create("Splash")->AddComponent<SplashUIController>();
        // The gates are asked from the back: C is valid and goes, B is not and stops the round, so
        // A is not reached. The object without a gate is not left among the pending ones, which
        // makes two.
        splash->playerValidationChecker = {a, plain, b, c};
    }
    AddressableController* bundles = nullptr;
    TestGate* gateA = nullptr;
    TestGate* gateB = nullptr;
    TestGate* gateC = nullptr;
    SplashUIController* splash = nullptr;
};

TEST_F(SplashGateTest, GatesAreAskedFromTheEndAndTheFirstIslandWaitsForTheBundles) {
    Frames(1);
    EXPECT_EQ(splash->pendingGates(), 2u) << "C removed, B holds A";
    EXPECT_EQ(gateA->asked, 0);
    Frames(5);
    EXPECT_EQ(gateC->asked, 1) << "a removed gate is not asked again";
    EXPECT_EQ(gateA->asked, 0);
    // Removing B lets the same round go on to A, so both disappear in a single frame.
    gateB->valid = true;
    Frames(1);
    EXPECT_EQ(splash->pendingGates(), 0u);
    EXPECT_EQ(gateA->asked, 1) << "removed in the frame in which B became valid";
    Frames(30);
    EXPECT_TRUE(log.Contains("AddressableController.Instance.isCompleted: False"));
    EXPECT_FALSE(scenes->isSwapping()) << "the bundle check holds the first island";
    // With no gates left, this flag is the last thing that holds back the change to MAP_1.
    bundles->isCompleted = true;
    Frames(1);
    EXPECT_TRUE(scenes->isSwapping());
    FinishSwap();
    EXPECT_EQ(Active(), "MAP_1");
}

class WithBusTest : public SceneFlowTest {
protected:
    WithBusTest() {
        bus = std::make_shared<MessageManager>();
        segments = std::make_shared<PlayerClassifyController>();
        auto* go = engine::GameObject::Create("ManagerContainer");
        go->AddComponent<ManagerContainer>()->managerGroups = {{{bus, segments}}};
        // Lets the container start its managers, since the tests send messages and read the
        // segment right away.
        Frames(3);
    }
    std::shared_ptr<MessageManager> bus;
    std::shared_ptr<PlayerClassifyController> segments;
};

TEST_F(WithBusTest, TheCurtainHides0667SecondsAfterTheIslandHasLoaded) {
    // The clip "out" lasts 0.667 s, the same time after which the curtain is expected to hide.
    engine::AnimationLibrary::Current().RegisterSkeleton(
        "clouds", R"({"animations": [{"name": "idle", "duration": 1}, {"name": "out", "duration": 0.667}]})");
    UISkeletonAnimationController* skeleton = nullptr;
    engine.Construct([&] {
        auto* curtain = engine::GameObject::Create("CloudOpenScene");
        auto* graphic = curtain->AddComponent<engine::SkeletonGraphic>();
        graphic->skeletonName = "clouds";
        graphic->startingAnimation = "idle";
        skeleton = curtain->AddComponent<UISkeletonAnimationController>();
        curtain->AddComponent<CloudOpenScene>();
    });
    ASSERT_NE(CloudOpenScene::Instance(), nullptr);
    engine::GameObject* curtain = CloudOpenScene::Instance()->gameObject();
    // Another message on the same bus must not open the curtain, even after a second of waiting.
    bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    Frames(60);
    EXPECT_TRUE(curtain->activeSelf()) << "only the island's loading opens it";

    engine.SetTimeScale(0); // real time: a paused game still opens its island
    bus->SendMessage(Message::Of<ZelMessageType::OnDoneLoadMap>());
    EXPECT_EQ(skeleton->currentAnim, "out");
    EXPECT_EQ(skeleton->graphic()->animationState().GetCurrent(0)->animationName(), "out");
    // The curtain gives up its subscription with the first message, so a later one cannot start
    // the opening again.
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnDoneLoadMap), 0u);
    const double sent = engine.unscaledTime();
    // Ends after 2 s of real time if the curtain stays, so the check below fails and the loop does
    // not run on.
    while (curtain->activeSelf() && engine.unscaledTime() < sent + 2)
        Frames(1);
    EXPECT_FALSE(curtain->activeSelf());
    // The curtain can hide only on a frame, and 0.667 s is 40.02 frames. A tolerance of one and a
    // half frames, 0.025 s, takes in the frame after.
    EXPECT_NEAR(engine.unscaledTime() - sent, 0.667, 1.5 / 60);
}

TEST_F(WithBusTest, TheVersionTextAddsTheSegmentASecondLater) {
    auto* text = engine::GameObject::Create("Version")->AddComponent<engine::Text>();
    text->gameObject()->AddComponent<VersionText>();
    Frames(1);
    EXPECT_EQ(text->text, "0.1.0");
    // Together with the first frame this makes 60, one second, and the text is still unchanged.
    // Two more frames bring the suffix "t" and segment 0, that of a new player without purchases.
    Frames(59);
    EXPECT_EQ(text->text, "0.1.0");
    Frames(2);
    EXPECT_EQ(text->text, "0.1.0t0");
}

TEST_F(SceneFlowTest, TheResetSceneWaitsUntilItIsTheOnlySceneAndDoesNothingWithoutAutoLoad) {
    for (bool autoLoad : {false, true}) {
        SCOPED_TRACE(autoLoad);
        engine.RegisterScene("Reset", [autoLoad] {
            engine::GameObject::Create("Reset")->AddComponent<ResetScene>()->autoLoad = autoLoad;
        });
        // Any value but 1 would do: it shows whether the reset has written the first island.
        engine::PlayerPrefs::SetInt("CurrentMap", 4);
        scenes->LoadSceneInstantly("Other"); // the current scene, which the reset's swap unloads
        Frames(2);
        // Loaded beside "Other", so two scenes exist and the reset has to hold still for the next
        // 30 frames.
        engine.LoadScene("Reset", engine::LoadSceneMode::Additive);
        Frames(30);
        EXPECT_EQ(PlayerPrefController::CurrentMap(), 4) << "two scenes are loaded";
        // Leaves "Reset" alone, which is what it waits for. With autoLoad the map goes from 4 to 1
        // and a swap starts; without it both stay as they were.
        engine.UnloadSceneAsync("Other");
        Frames(2);
        EXPECT_EQ(PlayerPrefController::CurrentMap(), autoLoad ? 1 : 4);
        EXPECT_EQ(scenes->isSwapping(), autoLoad);
        // Returns at once when autoLoad is false, since no swap is running.
        FinishSwap();
        Frames(2);
        EXPECT_EQ(Active(), autoLoad ? "MAP_1" : "Reset");
    }
}

TEST_F(SceneFlowTest, ThePrivacyNoticeIsAGateUntilAccepted) {
    auto* canvasObject = engine::GameObject::Create("ClockCanvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    auto* notice = engine::GameObject::Create("Notice")->AddComponent<NoticePopup>();
    auto* panel = engine::GameObject::Create("Panel", notice->gameObject());
    // The panel starts hidden, so that its being active later is the work of ShowPopup.
    panel->SetActive(false);
    notice->popup = panel;
    notice->timeManagerCanvas = canvas;
    EXPECT_FALSE(notice->IsValid());
    notice->ShowPopup();
    EXPECT_TRUE(panel->activeSelf());
    // The canvas given as timeManagerCanvas is switched off while the notice shows.
    EXPECT_FALSE(canvas->enabled());
    // The list of opened addresses is static, so entries from earlier tests would upset the count
    // of two.
    engine::UrlOpener::Clear();
    notice->OnClickPrivacy();
    notice->OnClickTermService();
    EXPECT_EQ(engine::UrlOpener::Opened().size(), 2u);
    notice->OnClickAccept();
    EXPECT_TRUE(notice->IsValid());
    EXPECT_FALSE(panel->activeSelf());
    // Accepting also writes the answer to the preferences, so it does not rest on the popup's own
    // state.
    EXPECT_EQ(PlayerPrefController::isAcceptPrivacy(), 1);
}

} // namespace

namespace {

TEST_F(SceneFlowTest, PlayChangesToIslandOneOnlyOnceTheContainerIsReady) {
    scenes->LoadSceneInstantly("From");
    Frames(2);
    auto* holder = engine::GameObject::Create("ManagerContainer");
    // The container has to outlive the change to MAP_1 that it starts itself.
    engine::GameObject::DontDestroyOnLoad(holder);
    auto* container = holder->AddComponent<ManagerContainer>();
    container->managerGroups = {ManagerGroup{{std::make_shared<MessageManager>()}}};
    ASSERT_FALSE(container->HasInit());
    container->OnClickPlay();
    // A click that comes too early is dropped, not remembered: a second later there is still no
    // swap, and the player has to click again.
    Frames(60);
    EXPECT_FALSE(scenes->isSwapping());
    EXPECT_EQ(scenes->currentScene(), "From");

    for (int i = 0; i < 10 && !container->HasInit(); ++i)
        Frames(1);
    ASSERT_TRUE(container->HasInit());
    container->OnClickPlay();
    EXPECT_TRUE(scenes->isSwapping());
    FinishSwap();
    EXPECT_EQ(scenes->currentScene(), "MAP_1");
}

} // namespace

namespace {

TEST_F(SceneFlowTest, AnInstantLoadDuringASwapLeavesOnlyItsScene) {
    struct Case {
        const char* what;
        int framesBeforeInstant; // into the swap
        bool holdLoad;           // the swap's target arrives only after the instant load
    };
    // Five frames fall within the overlay's first 0.4 s. Sixty frames, one second, reach the point
    // where the swap waits for its target, which is held back so that it cannot finish first.
    const Case cases[] = {
        {"while the overlay shows", 5, false},
        {"while the swap's scene is on its way", 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scenes->LoadSceneInstantly("From");
        Frames(2);
        auto load = std::make_shared<engine::ContentRequest<std::string>>();
        SceneController::SetBundleSceneRequests(
            [load, hold = c.holdLoad](const std::string& name, engine::LoadSceneMode mode) {
                if (name != "To" || !hold) return engine::RemoteContent::Current().LoadScene(name, mode);
                return load;
            },
            nullptr);
        scenes->LoadScene("To");
        Frames(c.framesBeforeInstant);
        ASSERT_TRUE(scenes->isSwapping());
        // The instant load has to win over the swap already running. The swap still ends in its
        // own time, but without making its target the current scene.
        scenes->LoadSceneInstantly("Other");
        Frames(3);
        if (c.holdLoad) {
            // The held scene arrives late, beside the instant one.
            engine.LoadScene("To", engine::LoadSceneMode::Additive);
            // The late scene now stands beside "Other", and the swap that asked for it has to take
            // it away again.
            load->Succeed("To");
        }
        FinishSwap();
        Frames(3);
        EXPECT_EQ(scenes->currentScene(), "Other");
        EXPECT_FALSE(Loaded("To"));
        EXPECT_FALSE(Loaded("LOADING"));
        EXPECT_TRUE(Loaded("Other"));
        // Each round's handler holds its own request, so the normal ones are restored before the
        // next round loads its scenes.
        SceneController::UseRemoteContentScenes();
    }
}

} // namespace
