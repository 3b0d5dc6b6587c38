// The seven-day login reward and the pre-order gift as scene data: drawn frames, plain boxes and labels.
#include "content/ui/liveops/DailyRewardInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "core/text/GameUtils.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/dailyreward/DailyRewardController.h"
#include "liveops/dailyreward/DailyRewardElement.h"
#include "liveops/dailyreward/DailyRewardPanel.h"
#include "liveops/preorder/IAPSilentProcesser.h"
#include "liveops/preorder/PreorderUI.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the daily reward window, the pre-order gift popup, the reward's HUD button and the object
// that listens for silent store purchases. The two popups are registered as builders under
// template names, and their popup entries are made from the same names. Each builder adds the
// controlling component early, fills its fields with the parts as they are made and binds the taps
// to its methods. Both popup frames start at zero scale, and several parts start inactive, so what
// is seen first depends on those components.
constexpr const char* PANEL_TEMPLATE = "DailyRewardPanel";
constexpr const char* GIFT_TEMPLATE = "PreorderUI";
constexpr const char* CLIP = "Audio/sfx_touch.wav";
// The window fits the 540 x 960 reference screen: four cells on the first row, two and the wide seventh
// day on the second.
constexpr Vector2 FRAME_SIZE{520, 560};
// Cells stand 124 apart, a 112 width and a gap of 12. The last cell covers two places and the gap
// between them: 2 * 112 + 12 = 236.
constexpr Vector2 CELL_SIZE{112, 150};
constexpr Vector2 LAST_CELL_SIZE{236, 150};
// The HUD button's place in the top bar's left column.
constexpr Vector2 BUTTON_AT{-226, -310};
constexpr Vector2 BUTTON_SIZE{64, 64};

const Color kDim(0, 0, 0, 0.5f);
const Color kGold(1, 0.82f, 0.3f, 1);
const Color kClaimed(0, 0, 0, 0.45f);

constexpr ButtonLook kButtons = DrawnButtons(24, 12);

std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

// Days count from 0, and ANIMAL_DAY alone gets the wide cell and a fixed picture. The layers are
// made from back to front: drawn cell, gold face, texts and picture, then the claimed mask over
// them all.
DailyRewardElement* BuildCell(GameObject* row, Vector2 at, int day) {
    const Vector2 size = day == DailyRewardElement::ANIMAL_DAY ? LAST_CELL_SIZE : CELL_SIZE;
    auto* go = UiObject(("Day_" + std::to_string(day)).c_str(), row);
    auto& rect = engine::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    auto* cell = go->AddComponent<DailyRewardElement>();
    cell->bgDefault = Box("BgDefault", go, {0, 0}, size, kCell, "UI/cell.png", Touch::PassesThrough);
    // Claimable: a plain gold face, apart from the drawn cell of the others.
    cell->highlight = Box("Highlight", go, {0, 0}, size, kGold, Touch::PassesThrough);
    cell->dayText = FitCaption("DayText", go, {0, size.y / 2 - 20}, 20, "", {size.x - 8, 30});
    // The seventh day's artwork is the animal itself; the others show their reward's picture.
    engine::Image* icon =
        day == DailyRewardElement::ANIMAL_DAY
            ? Box("Icon", go, {0, -8}, {84, 84}, Color::white(), "Icons/a_04.png", Touch::PassesThrough)
                  ->GetComponent<engine::Image>()
            : BoxImage("Icon", go, {0, 2}, {72, 72}, Color::white(), Touch::PassesThrough);
    cell->icon = icon;
    cell->quantity = Caption("Quantity", go, {0, -size.y / 2 + 22}, 22, "", {size.x - 8, 30});
    // The claimed caption is a child of the mask, so the two appear and vanish together.
    auto* mask = Box("Mask", go, {0, 0}, size, kClaimed, Touch::PassesThrough);
    FitCaption("Mark", mask, {0, 0}, 24, T("Claimed"), {size.x - 10, 40}, Color::white());
    cell->mask = mask;
    // The whole cell takes the tap; it answers only while claimable.
    auto* touch = go->AddComponent<engine::Image>();
    // Zero alpha keeps the image out of sight while it still catches taps over the cell's whole
    // area. The boxes on top are set to let touches through, so the tap arrives here.
    touch->color = Color(1, 1, 1, 0);
    cell->button = Tap<DailyRewardElement>(go, cell, [](DailyRewardElement& c) { c.OnClickReward(); });
    // A new cell starts as not claimed.
    mask->SetActive(false);
    return cell;
}

// The root holds three siblings: the dim background, the window and the animal's info strip.
// Keeping them apart lets the panel hide the first two and leave the strip in view.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(PANEL_TEMPLATE, parent);
    auto* panel = root->AddComponent<DailyRewardPanel>();
    panel->background = Panel("Background", root, kDim)->gameObject();

    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, "UI/popup_frame.png");
    auto* face =
        Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    // The plain face gives way to the drawn frame when its picture is there, and otherwise serves
    // as the window's surface.
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    // The window is built at full size but collapsed to nothing, so it stays unseen until its
    // scale is raised.
    frame->transform().SetLocalScale(0);
    panel->popup = frame;
    const float top = FRAME_SIZE.y / 2;
    Caption("Title", frame, {0, top - 40}, 32, T("Daily Reward"), {FRAME_SIZE.x - 160, 50});
    Button<DailyRewardPanel>(
        "BtnClose", "X", frame, {FRAME_SIZE.x / 2 - 40, top - 40}, {52, 52}, kRed, panel,
        [](DailyRewardPanel& p) { p.OnClickClose(); }, kButtons);
    Button<DailyRewardPanel>(
        "BtnInfo", "?", frame, {-FRAME_SIZE.x / 2 + 40, top - 40}, {52, 52}, kBlue, panel,
        [](DailyRewardPanel& p) { p.OnClickInfo(); }, kButtons);
    Caption("EndsIn", frame, {-70, top - 92}, 22, T("Daily Reward Ends"), {140, 30});
    panel->countDownText = Caption("CountDownText", frame, {70, top - 92}, 22, "", {160, 30});

    // The cells are the row's children in day order: a cell's day is its sibling index.
    auto* row = UiObject("Elements", frame);
    engine::RectTransform::Of(row).SetSizeDelta({FRAME_SIZE.x - 24, 340});
    engine::RectTransform::Of(row).SetAnchoredPosition({0, -50});
    for (int day = 0; day < DailyRewardPanel::CELLS; ++day) {
        const bool first = day < 4;
        // Days 0 to 3 fall at x = -186, -62, 62 and 186 on the upper row; days 4 and 5 start again
        // at -186 and -62 on the lower one.
        Vector2 at{-186.0f + 124.0f * static_cast<float>(first ? day : day - 4), first ? 82.0f : -82.0f};
        // The formula would put this day at 62; the wide cell is centred between the places at 62
        // and 186 instead, (62 + 186) / 2 = 124.
        if (day == DailyRewardElement::ANIMAL_DAY) at = {124, -82};
        // Cells are made and stored in the same order, so list position, sibling index and day
        // agree. Another child put into the row ahead of them would shift the days.
        panel->elements.emplace_back(BuildCell(row, at, day));
    }

    // The seventh day's animal, walking on the island with a word about it and the way back.
    auto* info = UiObject("ShowInfo", root);
    engine::RectTransform::Of(info).SetSizeDelta({500, 200});
    // Placed from the root's centre, not the window's, so the strip keeps its size and place
    // whatever the window's scale.
    engine::RectTransform::Of(info).SetAnchoredPosition({0, -320});
    Box("Back", info, {0, 0}, {500, 200}, kFrame, "UI/popup_frame.png", Touch::PassesThrough);
    FitCaption("Text", info, {0, 40}, 22, T("Daily Reward Info"), {460, 90});
    Button<DailyRewardPanel>(
        "BtnBack", T("Back"), info, {0, -55}, {180, 60}, kGreen, panel,
        [](DailyRewardPanel& p) { p.OnClickBack(); }, kButtons);
    // Hidden at first; its button leads back through OnClickBack.
    info->SetActive(false);
    panel->showInfo = info;
    return root;
}

// Box, lid and band are plain shapes under one object that also carries the skeleton, so they move
// and scale with it as a unit.
GameObject* BuildGift(GameObject* parent) {
    auto* root = FullScreen(GIFT_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* gift = root->AddComponent<PreorderUI>();
    gift->appearClip = engine::AudioClipLibrary::Current().Load(CLIP);
    auto* frame = Box("Popup", root, {0, 0}, {460, 520}, kFrameEdge, "UI/popup_frame.png");
    Box("Face", frame, {0, 0}, {448, 508}, kFrame, Touch::PassesThrough);
    // Starts collapsed like the daily reward window; the popup field gives the component the
    // object to scale up.
    frame->transform().SetLocalScale(0);
    gift->popup = frame;
    Caption("Title", frame, {0, 210}, 32, T("Pre-order Gift"), {400, 50});
    // The gift box: drawn as the reward boxes are, its skeleton opening it ("start") and keeping it open.
    auto* box = Box("Gift", frame, {0, 40}, {200, 170}, kGold, Touch::PassesThrough);
    // The lid is 20 wider than the box, 10 over on each side, and its top edge meets the box's at
    // 60 + 25 = 85.
    Box("Lid", box, {0, 60}, {220, 50}, kFrameEdge, Touch::PassesThrough);
    Box("Band", box, {0, 0}, {34, 170}, kRed, Touch::PassesThrough);
    auto* skeleton = box->AddComponent<engine::SkeletonGraphic>();
    skeleton->skeletonName = "pre_order_gift";
    skeleton->startingAnimation = "idle";
    skeleton->startingLoop = true;
    // Added after the skeleton on the same object, so the skeleton is already in place with its
    // name and idle loop set.
    gift->spine = box->AddComponent<UISkeletonAnimationController>();
    // An empty area under the box; the component receives it with nothing inside.
    auto* holder = UiObject("UnlockPanel", frame);
    engine::RectTransform::Of(holder).SetSizeDelta({400, 80});
    engine::RectTransform::Of(holder).SetAnchoredPosition({0, -130});
    gift->unlockPanel = holder;
    FitCaption("Text", frame, {0, -200}, 22, T("Pre-order Thanks"), {400, 70});
    return root;
}

} // namespace

// Both names must be registered before their popups are made; the entries below refer to them by
// the same constants.
void RegisterDailyRewardInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(PANEL_TEMPLATE, BuildPanel);
    engine.RegisterTemplate(GIFT_TEMPLATE, BuildGift);
}

// Goes through the panel's own TemplateOf, so the entry is tied to that panel type as well as to
// the name.
PopupTemplate DailyRewardPopupTemplate() {
    return DailyRewardPanel::TemplateOf(PANEL_TEMPLATE);
}

PopupTemplate PreorderPopupTemplate() {
    return PreorderUI::TemplateOf(GIFT_TEMPLATE);
}

// The controller lives on the full-size holder, not on the button, so it stays active while the
// button is hidden.
void BuildDailyRewardButton(GameObject* topBar) {
    // Spread over the bar as the bar's own buttons are placed, so the button sits in their column.
    auto* holder = FullScreen("DailyRewardController", topBar);
    auto* controller = holder->AddComponent<DailyRewardController>();
    auto* button = Box("BtnDailyReward", holder, BUTTON_AT, BUTTON_SIZE, kGold);
    Tap<DailyRewardController>(button, controller,
                               [](DailyRewardController& c) { c.OnClickBtnDailyReward(); });
    FitCaption("Caption", button, {0, 4}, 16, T("Daily Reward"), {60, 44}, Color::white());
    auto* back =
        Box("CountDownBack", button, {0, -40}, {92, 22}, Color(1, 1, 1, 0.85f), Touch::PassesThrough);
    controller->countDownText = FitCaption("CountDownText", back, {0, 0}, 14, "", {90, 20});
    auto* dot = Box("IconStatus", button, {26, 26}, {20, 20}, kRed, "UI/dot_red.png", Touch::PassesThrough);
    // Switched off separately from the button, so the dot stays hidden when the button is shown.
    dot->SetActive(false);
    controller->iconStatus = dot;
    button->SetActive(false);
    controller->btnDailyReward = button;
}

// Each call creates a new listener, so it is meant to run once at startup.
void BuildSilentStoreListener() {
    auto* go = engine::GameObject::Create("IAPSilentProcesser");
    // Keeps the listener alive when scenes change, so purchases can still reach it after the scene
    // that made it is gone.
    engine::GameObject::DontDestroyOnLoad(go);
    go->AddComponent<IAPSilentProcesser>();
}

} // namespace game
