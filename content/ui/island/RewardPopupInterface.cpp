// The reward popup and the box preview: plain boxes and labels until pictures exist for them.
#include "content/ui/island/RewardPopupInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftInfo.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds two reward views that other panels place inside their own templates: a full-screen popup
// that opens a box, and a small row that previews what a box holds. Both builders create the
// objects under the caller's parent, hide them and return the component, which the caller keeps to
// show them later. Nothing is registered here; the popup refers to its reward rows by template
// name.
const Color kDim(0, 0, 0, 0.6f);
// One tint per box variant, so the boxes tell apart until they have artwork.
const Color kBoxTints[REWARD_BOX_VARIANTS] = {Color(0.62f, 0.42f, 0.22f, 1), Color(0.55f, 0.6f, 0.68f, 1),
                                              Color(0.9f, 0.72f, 0.2f, 1), Color(0.55f, 0.35f, 0.75f, 1)};

} // namespace

// The flag clickNormal changes two things: it adds the claim button, and it empties the prompt at
// the bottom. The prompt object is made in both cases, so continueText is set either way. Callers
// that want the popup above the rest of their panel must build it last.
PopupGift* BuildPopupGift(GameObject* parent, bool clickNormal) {
    GameObject* view = FullScreen("PopupGift", parent);
    view->AddComponent<engine::Image>()->color = kDim;
    auto* popup = view->AddComponent<PopupGift>();
    popup->clickNormal = clickNormal;
    GameObject* group = UiObject("BoxGroup", view);
    popup->boxGroup = group;
    // The popup is given the group and not a list of boxes, so the order of the children carries
    // the variant. Keep other objects out of the group and add new variants at the end.
    for (int k = 0; k < REWARD_BOX_VARIANTS; ++k) {
        GameObject* box = Box(("Box_" + std::to_string(k)).c_str(), group, {0, 60}, {240, 200}, kBoxTints[k]);
        Box("Lid", box, {0, 70}, {260, 60}, kFrameEdge);
        Box("Band", box, {0, 0}, {40, 200}, kFrame);
        auto* skeleton = box->AddComponent<engine::SkeletonGraphic>();
        skeleton->skeletonName = "gift_box";
        skeleton->startingAnimation = "idle";
        skeleton->startingLoop = false;
        box->AddComponent<UISkeletonAnimationController>();
        box->SetActive(false);
    }
    GameObject* congratulation = UiObject("Congratulation", view);
    popup->congratulationPanel = congratulation;
    popup->title =
        Caption("Title", congratulation, {0, 300}, 44, "Congratulations!", {620, 70}, Color::white());
    GameObject* holder = UiObject("Rewards", congratulation);
    auto& holderRect = engine::RectTransform::Of(holder);
    // With rows 110 wide and gaps of 12, four rows take 476 of the 520 units. Five would need 598
    // and reach past the holder on both sides.
    holderRect.SetSizeDelta({520, 140});
    holderRect.SetAnchoredPosition({0, 40});
    auto* layout = holder->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 12;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    // The rows keep their own size, side by side in the middle.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    popup->elementHolder = holder;
    // This must match the name under which the reward row template is registered; the text is
    // repeated here, so a rename has to be made in both places.
    popup->elementTemplate = {"PopupGiftElement"};
    if (clickNormal) {
        GameObject* claim = Box("ButtonClaim", congratulation, {0, -200}, {240, 80}, kGreen);
        engine::WeakRef<PopupGift> weak(popup);
        // The listener is registered with the popup's lifetime and checks the weak reference as
        // well, so a tap cannot reach a popup that is gone.
        claim->AddComponent<engine::Button>()->onClick.AddListener(
            [weak] {
                if (PopupGift* live = weak.Get()) live->OnClickClaim();
            },
            popup->Lifetime());
        Caption("Caption", claim, {0, 0}, 26, "Claim", {240, 80}, Color::white());
    }
    popup->continueText = Caption("Continue", view, {0, -320}, 26, clickNormal ? "" : "Tap to continue",
                                  {500, 50}, Color::white())
                              ->gameObject();
    view->SetActive(false);
    return popup;
}

// The width follows the slot count: 90 for each slot plus 20 for the margins. Four slots give 380,
// with the icons at x -135, -45, 45 and 135, evenly about the middle.
PopupGiftInfo* BuildPopupGiftInfo(GameObject* parent, int slots) {
    const float width = 90.0f * static_cast<float>(slots) + 20.0f;
    GameObject* go = Box("PopupGiftInfo", parent, {0, 0}, {width, 110}, kFrame);
    Box("Edge", go, {0, -57}, {width, 4}, kFrameEdge);
    auto* preview = go->AddComponent<PopupGiftInfo>();
    for (int j = 0; j < slots; ++j) {
        const float x = -width / 2 + 55.0f + 90.0f * static_cast<float>(j);
        // Icon and quantity are added in the same pass, so index j means the same slot in both
        // lists.
        preview->imageGift.emplace_back(
            BoxImage(("Gift_" + std::to_string(j)).c_str(), go, {x, 10}, {64, 64}, Color::white()));
        preview->textGiftQuantity.emplace_back(
            Caption(("Quantity_" + std::to_string(j)).c_str(), go, {x, -38}, 20, "", {86, 26}, kInk));
    }
    go->SetActive(false);
    return preview;
}

} // namespace game
