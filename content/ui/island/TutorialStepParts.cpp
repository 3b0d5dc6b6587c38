// The tutorial helper and the pointing hand of a step's content.
#include "content/ui/island/TutorialStepParts.h"

#include "content/scenes/SceneParts.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/SpriteLibrary.h"
#include "progression/tutorial/TutorialHelper.h"

namespace game::tutorialparts {

namespace {
using engine::GameObject;
using engine::Vector2;

// Builds what a tutorial step points with. AddHelper puts the helper on the step's content;
// AddHand then makes two marker points and the hand picture under a parent and joins them to that
// helper as one entry. The markers from Holder have no size and hang from the parent's centre, so
// they are pure positions.
GameObject* Holder(const char* name, GameObject* parent, Vector2 at) {
    GameObject* holder = sceneparts::UiObject(name, parent);
    auto& rect = engine::RectTransform::Of(holder);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition(at);
    return holder;
}
} // namespace

TutorialHelper* AddHelper(GameObject* content, Vector2 focusOffset, float moveSeconds) {
    auto* helper = content->AddComponent<TutorialHelper>();
    helper->cameraFocusOffset = focusOffset;
    helper->cameraMoveDuration = moveSeconds;
    return helper;
}

// The holders returned are the same objects the helper's entry keeps, so moving one moves the
// point given to the hand.
std::array<GameObject*, 2> AddHand(TutorialHelper& helper, GameObject* parent, Vector2 press,
                                   Vector2 release) {
    GameObject* pressAt = Holder("HandPress", parent, press);
    GameObject* releaseAt = Holder("HandRelease", parent, release);
    GameObject* hand = sceneparts::UiObject("TutorialHand", parent);
    auto& rect = engine::RectTransform::Of(hand);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({HAND_SIZE, HAND_SIZE});
    // This places the pivot, not the picture's middle: with the pivot set below, the point lies
    // about 33 units from the left edge and 71 above the bottom of the 72-unit picture.
    rect.SetAnchoredPosition(press);
    // The finger's tip at the point pressed.
    rect.SetPivot({0.46f, 0.98f});
    auto* picture = hand->AddComponent<engine::Image>();
    picture->sprite = engine::SpriteLibrary::Current().Load("UI/hand.png");
    // The hand lies over the thing to be pressed and must not catch the tap itself.
    picture->raycastTarget = false;
    auto* skeleton = hand->AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonName = "tutorial_hand";
    skeleton->startingAnimation = TutorialHelper::HAND_IDLE;
    skeleton->startingLoop = true;
    TutorialHand entry;
    entry.handSkeleton = hand->AddComponent<UISkeletonAnimationController>();
    entry.positionHolders = {pressAt, releaseAt};
    helper.tutorialHands.push_back(std::move(entry));
    return {pressAt, releaseAt};
}

} // namespace game::tutorialparts
