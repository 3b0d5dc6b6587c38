// The popup framework: one lazily made instance per class under the holder, the shared scale tweens, no
// popup stack, preloads, the fading popup layer, the toast and the tutorial hider.
#include "InterfaceFixture.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "engine/io/Localization.h"
#include "engine/tween/Ease.h"
#include "ui/framework/BasePopup.h"
#include "ui/framework/HideOnOpenTut.h"
#include "ui/framework/Notify.h"

#include <cmath>

using namespace game;

namespace {

// A popup that counts its set-up and opens and closes its frame with the shared tweens.
template <int N> class ProbePopup : public BasePopup<ProbePopup<N>> {
public:
    // The child whose scale the shared tweens drive; the root is what gets switched on and off.
    engine::WeakRef<engine::GameObject> frame;
    int initialized = 0;
    // Starts as true, so a false seen by a test must have been written by Initialize.
    bool activeWhenInitialized = true;

    void Initialize() override {
        ++initialized;
        activeWhenInitialized = this->gameObject()->activeSelf();
    }
    // The this-> is required: the base class depends on N, so an unqualified OpenWith would not be
    // looked up there.
    void Show() { this->OpenWith(frame.Get()); }
    void Close() { this->CloseWith(frame.Get()); }
};
using First = ProbePopup<1>;
using Second = ProbePopup<2>;

// Serves both probes, which differ only in N. Being separate classes, each has an instance of its
// own. The frame is set here, so it is in place before Show or Close can use it.
template <class T> engine::GameObject* BuildProbe(const char* name, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create(name, parent);
    auto* popup = root->AddComponent<T>();
    popup->frame = engine::GameObject::Create("Popup", root);
    return root;
}

class PopupFrameworkTest : public testsupport::InterfaceFixture {
protected:
    // Registers the templates and boots, but loads no scene. Tests that need a popup layer call
    // LoadStandard or LoadIsland themselves, and the others rely on there being none.
    PopupFrameworkTest() {
        engine.RegisterTemplate("First", [](engine::GameObject* p) { return BuildProbe<First>("First", p); });
        engine.RegisterTemplate("Second",
                                [](engine::GameObject* p) { return BuildProbe<Second>("Second", p); });
        engine.RegisterTemplate("Notify", [](engine::GameObject* p) {
            auto* root = engine::GameObject::Create("Notify", p);
            auto* toast = root->AddComponent<Notify>();
            // The toast has no frame child: its tests read the scale from the root itself.
            toast->conten = engine::GameObject::Create("Content", root)->AddComponent<engine::Text>();
            return root;
        });
        Boot();
    }

    // Ties each class to a template name; the names must match those registered in the
    // constructor.
    void LoadStandard(std::vector<PopupTemplate> preloads = {}) {
        LoadIsland({First::TemplateOf("First"), Second::TemplateOf("Second"), Notify::TemplateOf("Notify")},
                   std::move(preloads));
    }

    static float Scale(First* popup) { return popup->frame.Get()->transform().localScale.x; }
};

// ExistingInstance only looks, while Instance creates on first use, so the null check has to come
// before the first Instance call.
TEST_F(PopupFrameworkTest, TheInstanceIsMadeOnceInactiveUnderTheHolderAndReused) {
    LoadStandard();
    EXPECT_EQ(First::ExistingInstance(), nullptr) << "nothing is made before it is asked for";
    First* popup = First::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(First::Instance(), popup);
    EXPECT_EQ(popup->initialized, 1);
    EXPECT_FALSE(popup->activeWhenInitialized) << "Initialize runs while the new instance is inactive";
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "reading the instance never shows it";
    EXPECT_EQ(popup->gameObject()->parent(), Holder().gameObject());
    Frames(3);
    EXPECT_EQ(First::Instance(), popup);
    EXPECT_EQ(popup->initialized, 1);
}

// Loading the same scene again replaces the holder. The instance must follow it, and its own count
// of 1 shows that it was set up afresh, once.
TEST_F(PopupFrameworkTest, ASceneChangeMakesANewInstanceUnderTheNewHolder) {
    LoadStandard();
    First* before = First::Instance();
    ASSERT_NE(before, nullptr);
    LoadStandard();
    First* after = First::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->gameObject()->parent(), Holder().gameObject());
    EXPECT_EQ(after->initialized, 1);
}

// No scene has been loaded, so there is no holder to put the popup under: the call gives null and
// logs an error.
TEST_F(PopupFrameworkTest, WithoutAHolderOrATemplateThereIsNoInstance) {
    EXPECT_EQ(First::Instance(), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "no popup holder"), 1);
}

TEST_F(PopupFrameworkTest, OpeningOvershootsAndEndsAtOneAfterHalfASecond) {
    LoadStandard();
    First* popup = First::Instance();
    popup->Show();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Scale(popup), 0) << "the frame starts from nothing";
    Seconds(0.25);
    // 0.25 s of the 0.5 s tween is progress 0.5, hence the second argument.
    EXPECT_NEAR(Scale(popup), static_cast<float>(engine::EaseValue(engine::Ease::OutBack, 0.5)), 1e-4f);
    EXPECT_GT(Scale(popup), 1.0f) << "out-back overshoots at mid-time";
    // The scale is already past 1 here, yet the popup is not fully open, so IsFullyOpen cannot be
    // a plain check for a scale of at least 1.
    EXPECT_FALSE(PopupBehaviour::IsFullyOpen(popup->frame.Get()));
    Seconds(0.25);
    EXPECT_FLOAT_EQ(Scale(popup), 1.0f);
    EXPECT_TRUE(PopupBehaviour::IsFullyOpen(popup->frame.Get()));
}

// The root must stay active for the whole closing tween, 0.1 s + 0.4 s here, since switching it
// off earlier would cut the animation short. It goes off once the scale has reached 0.
TEST_F(PopupFrameworkTest, ClosingPullsBackReachesZeroAndDeactivates) {
    LoadStandard();
    First* popup = First::Instance();
    popup->Show();
    Seconds(0.5);
    popup->Close();
    Seconds(0.1);
    EXPECT_GT(Scale(popup), 1.0f) << "in-back pulls outwards first";
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Scale(popup), 0.0f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// Second is first asked for after First, so it is created later and becomes the later sibling,
// which draws on top.
TEST_F(PopupFrameworkTest, ASecondPopupLeavesTheFirstOpenAndDrawsAboveIt) {
    LoadStandard();
    First* first = First::Instance();
    first->Show();
    Seconds(0.5);
    Second* second = Second::Instance();
    second->Show();
    Seconds(0.5);
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "there is no popup stack";
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_GT(second->gameObject()->GetSiblingIndex(), first->gameObject()->GetSiblingIndex());
    // Showing the first again does not reorder it: creation order is draw order.
    first->Show();
    EXPECT_GT(second->gameObject()->GetSiblingIndex(), first->gameObject()->GetSiblingIndex());
}

TEST_F(PopupFrameworkTest, APreloadedPopupExistsInactiveBeforeItIsAskedFor) {
    PopupTemplate bare{ObjectTemplate{"Second"}, nullptr, nullptr}; // no hooks: skipped
    // LoadIsland gets the preload list along with the usual popups. The holder makes Second at
    // scene start through the entry's hooks, so ExistingInstance finds it though no test code
    // called Instance.
    LoadStandard({Second::TemplateOf("Second"), bare});
    Second* preloaded = Second::ExistingInstance();
    ASSERT_NE(preloaded, nullptr);
    EXPECT_FALSE(preloaded->gameObject()->activeSelf());
    EXPECT_EQ(preloaded->initialized, 1);
    EXPECT_EQ(Holder().gameObject()->childCount(), 1u) << "the entry without hooks made nothing";
}

// The flag and the alpha are separate: SetUIActive flips the flag at once and starts the fade. Six
// frames are 0.1 s, so alpha is 1 - 0.1 / 0.25 = 0.6, and nine more complete the 0.25 s.
// SetIsUIActive writes the flag alone.
TEST_F(PopupFrameworkTest, TheLayerSwitchesAtOnceAndFadesInAQuarterSecond) {
    LoadStandard();
    Seconds(0.25);
    engine::CanvasGroup* group = Holder().canvasGroup.Get();
    EXPECT_TRUE(Holder().IsUIActive());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the layer fades in when the scene starts";
    Holder().SetUIActive(false);
    EXPECT_FALSE(Holder().IsUIActive()) << "before the fade ends";
    Frames(6);
    EXPECT_NEAR(group->alpha, 0.6f, 1e-4f) << "linear: 0.1 s of 0.25 s";
    Frames(9);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Holder().SetIsUIActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "a direct write changes no alpha";
}

TEST_F(PopupFrameworkTest, AToastShowsTheTranslationOfItsKeyAndHidesThreeSecondsAfterTheLatestCall) {
    LoadStandard();
    // Stops the test if the key has no translation, because the lookup is dereferenced below.
    ASSERT_TRUE(engine::Localization::Lookup("Max storage").has_value()) << "shipped translation";
    Notify::Post(GameUtils::GetTranslateText("Max storage"));
    Notify* toast = Notify::ExistingInstance();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->conten.Get()->text, *engine::Localization::Lookup("Max storage"));
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    EXPECT_EQ(toast->transform().localScale.x, 0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(toast->transform().localScale.x, 1.0f);
    Seconds(0.5);
    // The second call comes 1 s after the first and must restart the countdown. A timer left from
    // the first would hide the toast at 3 s, before the check at 3.5 s; the right moment is 4 s,
    // and the last check is at 4.05 s.
    toast->Show("second");
    EXPECT_EQ(toast->conten.Get()->text, "second");
    Seconds(2.5);
    EXPECT_TRUE(toast->gameObject()->activeSelf()) << "3.5 s after the first call, 2.5 s after the second";
    Seconds(0.55);
    EXPECT_FALSE(toast->gameObject()->activeSelf());
}

// With no scene loaded there is no layer to show a toast on, so the text is logged at Info level
// instead of being lost.
TEST_F(PopupFrameworkTest, APostWithoutAPopupLayerGoesToTheLog) {
    Notify::Post("progress is not being saved");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "progress is not being saved"), 1);
}

TEST_F(PopupFrameworkTest, ATutorialHidesOnlyTheHidersThatAreActive) {
    engine::GameObject* shown = nullptr;
    engine::GameObject* hidden = nullptr;
    // The locals are captured by reference and filled while LoadIsland runs, so both are set when
    // it returns. The registered scene keeps this function, so it must not be loaded again once
    // the locals are gone.
    LoadIsland({}, {}, [&] {
        shown = engine::GameObject::Create("Shown");
        shown->AddComponent<HideOnOpenTut>();
        hidden = engine::GameObject::Create("Hidden");
        hidden->AddComponent<HideOnOpenTut>();
        hidden->SetActive(false);
    });
    bus->SendMessage(Message::Of<ZelMessageType::OnOpenTutorial>());
    EXPECT_FALSE(shown->activeSelf());
    // Switching the object on makes it listen from now on; the message sent earlier is not
    // delivered late. Only the second message hides it.
    hidden->SetActive(true);
    EXPECT_TRUE(hidden->activeSelf()) << "it was not listening while inactive";
    bus->SendMessage(Message::Of<ZelMessageType::OnOpenTutorial>());
    EXPECT_FALSE(hidden->activeSelf());
}

} // namespace
