// The rewarded-ads ladder as scene data.
#include "content/ui/liveops/AdsRelaxInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/relax/AdRewardPanel.h"
#include "liveops/relax/AdsRelaxController.h"
#include "liveops/relax/AdsRelaxElement.h"
#include "liveops/relax/AdsRelaxPanel.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the ads ladder's two popups and its HUD button as object trees, and gives each
// controlling component pointers to the parts it works with. The builders are registered under two
// template names, and the popup entries are made from the same names, so both sides must share
// these constants. Taps go from a button to a method of the panel or controller that was bound
// when the button was built. Step captions, icons and the countdown start blank here, as their
// content belongs to the components.
constexpr const char* PANEL_TEMPLATE = "AdsRelaxPanel";
constexpr const char* REWARD_TEMPLATE = "AdRewardPanel";
constexpr Vector2 FRAME_SIZE{520, 640};
// The row's content is as wide as the bar's marker constants assume: 20 steps of STEP_WIDTH.
constexpr float ROW_WIDTH = AdsRelaxPanel::MARKER_SPAN;
// Derived from the marker's span, so a change to the span or to the number of steps moves the
// cells and the bar together.
constexpr float STEP_WIDTH = ROW_WIDTH / AdsRelaxPanel::STEPS;
constexpr Vector2 STEP_SIZE{200, 220};

const Color kDim(0, 0, 0, 0.5f);
const Color kGold(0.95f, 0.76f, 0.19f, 1);
const Color kShade(0, 0, 0, 0.35f);
const Color kGlow(0.95f, 0.76f, 0.19f, 0.35f);

std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

// The x position is the middle of the step's slot: half a STEP_WIDTH for index 0, one and a half
// for index 1. It counts from the row's left edge only once BuildPanel has anchored the returned
// object there. The index is captured by value, so each tap still reports its own step after the
// building loop has ended.
GameObject* BuildStep(GameObject* holder, AdsRelaxPanel* panel, int index) {
    const std::string name = "Step_" + std::to_string(index);
    auto* go = Box(name.c_str(), holder, {STEP_WIDTH * (static_cast<float>(index) + 0.5f), 20}, STEP_SIZE,
                   kCell, "UI/cell.png");
    auto* step = go->AddComponent<AdsRelaxElement>();
    step->background = go->GetComponent<engine::Image>();
    auto* light = Box("Highlight", go, {0, 0}, STEP_SIZE, kGlow, Touch::PassesThrough);
    // Keeps the glow first among the children, under the icon and texts added after it.
    light->SetAsFirstSibling();
    step->highlight = light;
    step->effect =
        Box("Effect", go, {0, STEP_SIZE.y / 2 - 14}, {STEP_SIZE.x - 20, 12}, kGold, Touch::PassesThrough);
    step->checkPointText = Caption("CheckPoint", go, {0, STEP_SIZE.y / 2 - 36}, 26, "", {160, 34});
    step->icon = BoxImage("Icon", go, {0, 10}, {96, 96}, Color::white(), Touch::PassesThrough);
    step->volume = Caption("Volume", go, {0, -70}, 28, "", {180, 36});
    // Made after the icon and volume so that it shades them, and before the tick so that the tick
    // stays clear of the shade.
    step->mask = BoxImage("Mask", go, {0, 0}, STEP_SIZE, kShade, Touch::PassesThrough);
    step->tickIcon = BoxImage("Tick", go, {0, 10}, {80, 80}, kGreen, Touch::PassesThrough);
    Style(step->tickIcon.Get()->gameObject(), "UI/tick.png");
    // In the bought state the highlighted step is the only tappable one: its tap claims it.
    step->btn = Tap<AdsRelaxPanel>(go, panel, [index](AdsRelaxPanel& p) { p.OnClickStep(index); });
    return go;
}

// The panel component is added before the buttons and steps because their tap handlers are bound
// to it. Child order matters too: the dim layer comes first and lies behind the frame.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(PANEL_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<AdsRelaxPanel>();
    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, "UI/popup_frame.png");
    auto* face =
        Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    // With the frame's picture loaded, the plain face is made transparent so that the drawn art
    // shows. Without it the face stays opaque and leaves a 6-unit edge of the frame's colour all
    // round.
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    panel->popup = frame;
    // Positions in the frame count from its centre, so its edges are at 320 and -320; the title,
    // for one, sits at 320 - 42 = 278.
    const float top = FRAME_SIZE.y / 2;
    const float bottom = -FRAME_SIZE.y / 2;
    Caption("Title", frame, {0, top - 42}, 32, T("Ads Ladder"), {FRAME_SIZE.x - 160, 50});
    Button<AdsRelaxPanel>(
        "BtnClose", "X", frame, {FRAME_SIZE.x / 2 - 40, top - 40}, {52, 52}, kRed, panel,
        [](AdsRelaxPanel& p) { p.OnClickClose(); }, DrawnButtons(24, 12));
    panel->countDownText = Caption("CountDownText", frame, {0, top - 88}, 24, "", {300, 30});
    panel->countText = Caption("CountText", frame, {0, top - 124}, 26, "0/20", {200, 34});

    // The row scrolls sideways; its steps ride on the bar at its foot.
    auto* view = UiObject("Items", frame);
    auto& viewRect = engine::RectTransform::Of(view);
    viewRect.SetSizeDelta({FRAME_SIZE.x - 30, 300});
    viewRect.SetAnchoredPosition({0, 10});
    auto* scroll = ScrollView(view, Scroll::Across);
    auto* content = UiObject("Content", view);
    auto& contentRect = engine::RectTransform::Of(content);
    // Anchor and pivot are both at the left middle, so position 0 shows the row from its first
    // step and the extra width runs off to the right, where scrolling reaches it.
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({ROW_WIDTH, 300});
    contentRect.SetAnchoredPosition({0, 0});
    scroll->content = &contentRect;
    panel->items = scroll;
    panel->Content = content;
    auto* bar = UiObject("Bar", content);
    auto& barRect = engine::RectTransform::Of(bar);
    // Anchored to the content's bottom left corner, so the bar scrolls along with the steps and
    // shares their zero point.
    barRect.SetAnchors({0, 0}, {0, 0});
    barRect.SetPivot({0, 0.5f});
    barRect.SetSizeDelta({ROW_WIDTH, 20});
    barRect.SetAnchoredPosition({0, 24});
    bar->AddComponent<engine::Image>()->color = kCell;
    auto* fill = BoxImage("ProgressBar", bar, {0, 0}, {ROW_WIDTH, 20}, kGreen, Touch::PassesThrough);
    // A filled image keeps its full width and shows only a part of it, so progress is a fraction
    // counted from the left, not a change of size.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = engine::Image::Left;
    panel->progressBar = fill;
    auto* marker = Box("Marker", bar, {0, 0}, {28, 28}, kGold, Touch::PassesThrough);
    // Anchored to the bar's left end, so the marker's x runs from 0 to ROW_WIDTH, the same scale
    // the steps are placed on.
    Anchor(marker, {0, 0.5f});
    panel->marker = marker;
    auto* steps = UiObject("Steps", content);
    auto& stepsRect = engine::RectTransform::Of(steps);
    stepsRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    stepsRect.SetPivot({0, 0.5f});
    stepsRect.SetSizeDelta({ROW_WIDTH, 240});
    stepsRect.SetAnchoredPosition({0, 20});
    // Elements are added in index order, so the element at position i is the step whose tap
    // reports i.
    for (int i = 0; i < AdsRelaxPanel::STEPS; ++i) {
        GameObject* step = BuildStep(steps, panel, i);
        Anchor(step, {0, 0.5f});
        panel->elements.emplace_back(step->GetComponent<AdsRelaxElement>());
    }

    // The panel keeps the caption's object here, not its text component, unlike the countdown and
    // count texts.
    panel->descriptionText =
        FitCaption("DescriptionText", frame, {0, bottom + 170}, 22, T("Ads Ladder Description"), {460, 56})
            ->gameObject();
    // The watch button: its first child is the caption, its second the video picture.
    auto* watch = Box("WatchAdsBtn", frame, {-115, bottom + 80}, {210, 70}, kGreen, ButtonStyle(kGreen));
    ButtonCaption(watch, T("Watch ad"), {210, 70}, DrawnButtons(24, 12));
    BoxImage("Video", watch, {86, 22}, {18, 18}, kRed, Touch::PassesThrough);
    panel->watchAdsBtn = Tap<AdsRelaxPanel>(watch, panel, [](AdsRelaxPanel& p) { p.OnClickWatchAds(); });
    auto* buy = Box("BtnBuy", frame, {115, bottom + 80}, {210, 70}, kBlue, ButtonStyle(kBlue));
    ButtonCaption(buy, T("Claim all"), {210, 70}, DrawnButtons(24, 12));
    // No tap handler is bound to this button here, unlike the watch button; the purchase belongs
    // to the pack component added next to it.
    buy->AddComponent<engine::Button>()->targetGraphic = buy->GetComponent<engine::Image>();
    // The completed purchase reaches the ladder through the HUD controller's OnBuyIAP.
    buy->AddComponent<CustomPack>()->SetupPack(AdsRelaxPanel::PACK_NAME);
    panel->btnBuy = buy;
    return root;
}

// Icon and volume are placeholders: the picture has no sprite and the text is empty until a reward
// is filled in. The claim button calls OnClickClose, so claiming and closing are one action for
// this panel.
GameObject* BuildRewardPanel(GameObject* parent) {
    auto* root = FullScreen(REWARD_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<AdRewardPanel>();
    auto* body = Box("Popup", root, {0, 0}, {360, 340}, kFrameEdge, "UI/popup_frame.png");
    Box("Face", body, {0, 0}, {348, 328}, kFrame, Touch::PassesThrough);
    panel->popup = body;
    Caption("Title", body, {0, 120}, 30, T("Reward"), {300, 44});
    panel->icon = BoxImage("Icon", body, {0, 20}, {110, 110}, Color::white(), Touch::PassesThrough);
    panel->volume = Caption("Volume", body, {0, -60}, 30, "", {200, 40});
    auto* close = Button<AdRewardPanel>(
        "CloseBtn", T("Claim"), body, {0, -125}, {180, 60}, kGreen, panel,
        [](AdRewardPanel& p) { p.OnClickClose(); }, DrawnButtons(24, 12));
    // Button returns the whole object, while the panel keeps only its button component.
    panel->closeBtn = close->GetComponent<engine::Button>();
    return root;
}

} // namespace

// Hands over the builder functions under their names; the names must be registered before a popup
// is made from them.
void RegisterAdsRelaxInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(PANEL_TEMPLATE, BuildPanel);
    engine.RegisterTemplate(REWARD_TEMPLATE, BuildRewardPanel);
}

PopupTemplate AdsRelaxPopupTemplate() {
    return AdsRelaxPanel::TemplateOf(PANEL_TEMPLATE);
}

PopupTemplate AdRewardPopupTemplate() {
    return AdRewardPanel::TemplateOf(REWARD_TEMPLATE);
}

// The controller sits on the HUD object and not on the button, so hiding the button does not
// switch the controller off.
void BuildAdsRelaxButton(GameObject* hud, GameObject* topBar) {
    auto* controller = hud->AddComponent<AdsRelaxController>();
    auto* button = Button<AdsRelaxController>(
        "BtnAdsRelax", T("Ads Ladder"), topBar, {-226, -694}, {64, 64}, kGreen, controller,
        [](AdsRelaxController& c) { c.OnClickBtnAdsRelax(); }, DrawnButtons(14, 9));
    auto* dot = Box("Status", button, {22, 24}, {18, 18}, kRed, Touch::PassesThrough);
    // The dot has its own inactive state besides the button's, so showing the button does not
    // bring up the dot.
    dot->SetActive(false);
    button->SetActive(false);
    controller->btnAdsRelax = button;
    controller->iconStatus = dot;
}

} // namespace game
