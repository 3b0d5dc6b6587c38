// The skeleton wrappers: playing unless already playing against restarting, pause and resume, skins, and
// the interface variant's current-animation and queue rules.
#include "core/pool/AnimatorSkeletonController.h"
#include "core/pool/SkeletonCullingSwitch.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Builds small figures from this skeleton and checks the wrappers that play them. MapFigure makes
// one driven by an Animator and UiFigure one driven by a SkeletonGraphic; each stores its
// controller in a fixture field, which StateTime or UiState reads, so the figure has to be made
// first. The tests play, step frames and then compare the running time or the identity of the
// track entry, which changes when an animation starts again.
constexpr const char* kFigure = R"({
  "animations": [{"name": "Idle", "duration": 1.0}, {"name": "Walk", "duration": 0.8},
                 {"name": "start", "duration": 0.5}, {"name": "loop", "duration": 0.4}],
  "skins": ["default", "level2"]
})";

class SkeletonWrappersTest : public testsupport::EngineFixture {
protected:
    SkeletonWrappersTest() { engine::AnimationLibrary::Current().RegisterSkeleton("figure", kFigure); }

    AnimatorSkeletonController* MapFigure() {
        // Construct holds back waking until the lambda has ended, so the skeleton name is set and
        // the sibling components exist when the controller wakes.
        engine::Engine::Current().Construct([&] {
            auto* go = engine::GameObject::Create("Karl");
            go->AddComponent<engine::SkeletonAnimation>()->skeletonName = "figure";
            go->AddComponent<engine::Animator>();
            mapFigure = go->AddComponent<AnimatorSkeletonController>();
        });
        return mapFigure;
    }
    UISkeletonAnimationController* UiFigure() {
        engine::Engine::Current().Construct([&] {
            auto* go = engine::GameObject::Create("Badge");
            go->AddComponent<engine::SkeletonGraphic>()->skeletonName = "figure";
            uiFigure = go->AddComponent<UISkeletonAnimationController>();
        });
        return uiFigure;
    }
    double StateTime() const {
        return mapFigure->animator.Get()->GetCurrentAnimatorStateInfo(0).normalizedTime;
    }
    engine::AnimationState& UiState() const { return uiFigure->graphic()->animationState(); }

    AnimatorSkeletonController* mapFigure = nullptr;
    UISkeletonAnimationController* uiFigure = nullptr;
};

TEST_F(SkeletonWrappersTest, AMapFigureRestartsOnlyWhenAskedTo) {
    auto* figure = MapFigure();
    figure->PlayAnimation("Walk");
    Frames(12);
    EXPECT_TRUE(figure->IsPlayingAnimation("Walk"));
    // Keeps the time reached so far. No frame is stepped before the next checks, so the same time
    // means the state ran on, and 0 means it was started again.
    const double walked = StateTime();
    EXPECT_GT(walked, 0);
    figure->PlayAnimation("Walk");
    EXPECT_DOUBLE_EQ(StateTime(), walked) << "a running state is not restarted";
    figure->PlayDuplicatableAnimation("Walk");
    EXPECT_DOUBLE_EQ(StateTime(), 0) << "played again from its start";
    EXPECT_FLOAT_EQ(figure->GetCurrentClipLength(), 0.8f);

    Frames(6);
    figure->Pause();
    const double paused = StateTime();
    // Half a second is long enough for a figure that still runs to show a different time.
    Frames(30);
    EXPECT_DOUBLE_EQ(StateTime(), paused) << "the figure freezes";
    figure->Resume();
    Frames(6);
    EXPECT_GT(StateTime(), paused);

    figure->SetSpeed(2);
    EXPECT_FLOAT_EQ(figure->animator.Get()->speed, 2);
    figure->SetMachineSkin("level2");
    EXPECT_EQ(figure->animatedSkeleton.Get()->skeleton().skinName(), "level2");
}

TEST_F(SkeletonWrappersTest, AMapFigureWithoutAnAnimatorDoesNothing) {
    AnimatorSkeletonController* figure = nullptr;
    engine::Engine::Current().Construct(
        [&] { figure = engine::GameObject::Create("Bare")->AddComponent<AnimatorSkeletonController>(); });
    // With no Animator on the object, the calls must return without effect, and the questions
    // answer false and 0.
    figure->PlayAnimation("Idle");
    figure->PlayDuplicatableAnimation("Idle");
    figure->Pause();
    EXPECT_FALSE(figure->IsPlayingAnimation("Idle"));
    EXPECT_EQ(figure->GetCurrentClipLength(), 0);
}

TEST_F(SkeletonWrappersTest, AnInterfaceFigureKeepsItsCurrentAnimationAndQueue) {
    auto* figure = UiFigure();
    figure->PlayAnimationDuplicate("start", false);
    figure->AddAnimation("loop", true, 0);
    EXPECT_EQ(figure->currentAnim, "start") << "a queued animation is not the current one";
    // "start" lasts 0.5 s and 40 frames are about 0.67 s, so the queue has moved on to "loop" by
    // now.
    Frames(40);
    EXPECT_EQ(UiState().GetCurrent(0)->animationName(), "loop");

    auto entry = UiState().GetCurrent(0);
    // The wrapper compares with currentAnim, not with what the track plays. That name is still
    // "start", so "loop" is started afresh although it is already running.
    figure->PlayAnimation("loop", true);
    EXPECT_NE(UiState().GetCurrent(0), entry) << "the last queued name is played, since it was never current";
    EXPECT_EQ(figure->currentAnim, "loop");
    entry = UiState().GetCurrent(0);
    figure->PlayAnimation("loop", true);
    EXPECT_EQ(UiState().GetCurrent(0), entry) << "the current one is left running";
    figure->PlayAnimationDuplicate("loop", true);
    EXPECT_NE(UiState().GetCurrent(0), entry) << "a duplicate play starts it again";

    figure->PlayAnimation("Walk", true, 0.5f);
    EXPECT_FLOAT_EQ(UiState().GetCurrent(0)->timeScale, 0.5f);
    EXPECT_EQ(figure->currentAnim, "Walk");

    figure->SetMachineSkin("level2");
    // Counted after the skin change, so that the one build expected below belongs to UpdateMesh
    // alone.
    const int builds = figure->graphic()->meshBuilds();
    figure->UpdateMesh();
    EXPECT_EQ(figure->graphic()->skeleton().skinName(), "level2");
    EXPECT_EQ(figure->graphic()->meshBuilds(), builds + 1);
}

TEST_F(SkeletonWrappersTest, PausesDoNotStackSoOneResumeStartsTheFigureAgain) {
    auto* figure = UiFigure();
    // A scale other than 1 shows that Resume restores the saved value and does not simply set
    // normal speed.
    UiState().timeScale = 1.5f;
    figure->Pause();
    EXPECT_EQ(UiState().timeScale, 0);
    figure->Resume();
    EXPECT_FLOAT_EQ(UiState().timeScale, 1.5f);
    figure->Pause();
    // Were the scale saved again here, 0 would replace 1.5 and Resume would leave the figure
    // standing still.
    figure->Pause();
    EXPECT_FLOAT_EQ(figure->originTimeScale, 1.5f) << "the second pause keeps the first one's scale";
    figure->Resume();
    EXPECT_FLOAT_EQ(UiState().timeScale, 1.5f) << "a figure paused twice plays again";
    // A new scale between two pauses shows that the value is saved per pause and not once for
    // good.
    UiState().timeScale = 0.5f;
    figure->Pause();
    figure->Resume();
    EXPECT_FLOAT_EQ(UiState().timeScale, 0.5f) << "each new pause saves the scale of its time";
}

TEST_F(SkeletonWrappersTest, TheCullingSwitchFollowsVisibility) {
    SkeletonCullingSwitch* culling = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::Engine::Current().Construct([&] {
        auto* go = engine::GameObject::Create("Tree");
        skeleton = go->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonName = "figure";
        culling = go->AddComponent<SkeletonCullingSwitch>();
    });
    // Nothing in the test assigns rend: the switch has found the skeleton on its own object.
    ASSERT_EQ(culling->rend.Get(), skeleton);
    // The callback is called directly, so no camera has to move to make the object leave the view.
    culling->OnBecameInvisible();
    EXPECT_FALSE(skeleton->rendererEnabled());
    culling->OnBecameVisible();
    EXPECT_TRUE(skeleton->rendererEnabled());

    SkeletonCullingSwitch* bare = nullptr;
    engine::Engine::Current().Construct(
        [&] { bare = engine::GameObject::Create("Rock")->AddComponent<SkeletonCullingSwitch>(); });
    bare->OnBecameInvisible(); // nothing to switch
    EXPECT_EQ(bare->rend.Get(), nullptr);
}

} // namespace
