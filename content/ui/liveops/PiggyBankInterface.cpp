// The piggy bank as scene data: drawn frames, plain boxes and labels.
#include "content/ui/liveops/PiggyBankInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "liveops/piggy/PiggyController.h"
#include "liveops/piggy/PiggyPanel.h"
#include "liveops/purchases/CustomPack.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the piggy bank's popup, its tutorial animation and its HUD icon as object trees, and
// hands the parts that change at run time to PiggyPanel and PiggyController through their fields.
// The popup and the animation are built only when the engine is asked for their template names, so
// registration has to come before either is requested. The icon is built at once under the bar it
// is given. Labels created empty and objects switched off wait for those two classes to fill and
// show them.
constexpr const char* TUT_TEMPLATE = "PiggyTutAnim";
constexpr Vector2 FRAME_SIZE{500, 620};
// Measured from the holder BuildPiggyIcon places at the bar's centre, so the icon lands to the
// left of that point and below it.
constexpr Vector2 ICON_AT{-226, -502};
constexpr Vector2 ICON_SIZE{64, 64};

const Color kDim(0, 0, 0, 0.5f);
const Color kPink(0.95f, 0.55f, 0.65f, 1);
const Color kGem(0.6f, 0.35f, 0.85f, 1);
const Color kGold(0.95f, 0.75f, 0.2f, 1);
const Color kGrey(0.6f, 0.6f, 0.6f, 1);

constexpr ButtonLook kButtons = DrawnButtons(24, 12);

// The lookup runs when a builder runs, so a caption keeps the language of that moment unless
// something sets its text again.
std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(PiggyPanel::TEMPLATE_NAME, parent);
    Panel("Dim", root, kDim);
    // Added before the frame is filled, because the buttons and the field assignments below all
    // need this pointer.
    auto* panel = root->AddComponent<PiggyPanel>();
    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, "UI/popup_frame.png");
    // Twelve units smaller than the frame both ways (488 x 608 inside 500 x 620), which leaves a
    // border of 6 on each side.
    Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    // At scale zero the frame and everything under it is invisible, so the popup appears only once
    // something scales panel->popup up.
    frame->transform().SetLocalScale(0);
    panel->popup = frame;
    // Positions count from the frame's centre, so top is 310. The title is 340 wide and ends at
    // 170 on either side, while the two corner buttons begin at 184, so they do not overlap.
    const float top = FRAME_SIZE.y / 2;
    Caption("Title", frame, {0, top - 40}, 32, T("Piggy Bank"), {FRAME_SIZE.x - 160, 50});
    Button<PiggyPanel>(
        "BtnClose", "X", frame, {FRAME_SIZE.x / 2 - 40, top - 40}, {52, 52}, kRed, panel,
        [](PiggyPanel& p) { p.OnClickClose(); }, kButtons);
    Button<PiggyPanel>(
        "BtnTut", "?", frame, {-FRAME_SIZE.x / 2 + 40, top - 40}, {52, 52}, kBlue, panel,
        [](PiggyPanel& p) { p.OnClickTut(); }, kButtons);

    // The piggy with its gems and the value it is sold at.
    auto* piggy =
        Box("Piggy", frame, {0, 120}, {150, 130}, kPink, "Icons/piggy_bank.png", Touch::PassesThrough);
    Caption("Mark", piggy, {0, 0}, 26, T("Piggy"), {140, 40}, Color::white());
    panel->gemIcon = Box("GemIcon", frame, {-60, 20}, {44, 44}, kGem, "UI/hud_gem.png", Touch::PassesThrough);
    panel->gemRewardText = Caption("GemRewardText", frame, {30, 20}, 30, "", {120, 44});
    auto* sale = Box("SaleIcon", frame, {150, 150}, {120, 56}, kGold, "UI/cell.png", Touch::PassesThrough);
    panel->saleIcon = sale;
    panel->saleText = FitCaption("SaleText", sale, {0, 0}, 20, "", {112, 50});
    panel->desText = FitCaption("DesText", frame, {0, -50}, 20, "", {FRAME_SIZE.x - 60, 70});

    panel->progressBar = Bar("ProgressBar", frame, {0, -110}, {360, 32}, kGreen);
    panel->progressText = Caption("ProgressText", panel->progressBar.Get()->gameObject(), {0, 0}, 20, "",
                                  {360, 32}, Color::white());

    // The life countdown of a full piggy.
    auto* countdown =
        Box("Countdown", frame, {0, -160}, {260, 40}, kCell, "UI/cell.png", Touch::PassesThrough);
    panel->countdownTime = FitCaption("CountdownTime", countdown, {0, 0}, 22, "", {250, 36});
    panel->countdown = countdown;

    // The buy button while full (it sells the pack), and its look while filling.
    auto* buy = Button<PiggyPanel>(
        "EnableBtn", T("Buy"), frame, {0, -240}, {220, 68}, kGreen, panel, [](PiggyPanel&) {}, kButtons);
    // The button's own handler does nothing; the sale runs through this component on the same
    // object.
    auto* pack = buy->AddComponent<CustomPack>();
    pack->SetupPack("piggy_bank");
    // The price is read once, while the panel is built. If the store returns no product, or the
    // caption or its Text is not found, the button keeps the plain "Buy" label; otherwise the
    // price string follows it after a space.
    if (const engine::StoreProduct* product = engine::PurchaseStore::Current().GetProduct(pack->productId))
        if (GameObject* caption = buy->FindChild("Caption"))
            if (auto* text = caption->GetComponent<engine::Text>())
                text->text = T("Buy").append(" ").append(product->localizedPriceString);
    // The pack's callback may outlive the panel, so it holds a weak reference: once the panel is
    // gone, Get returns null and the completed purchase calls nothing here. A raw pointer would
    // dangle.
    engine::WeakRef<PiggyPanel> weak(panel);
    pack->onPurchaseCompleted.push_back([weak](const std::string&) {
        if (PiggyPanel* live = weak.Get()) live->OnCompletePurchase();
    });
    panel->buyIAPBtn = pack;
    // The enabled and the disabled look share one place and size, so the two fields are meant to
    // be switched against each other; both are still active when this builder returns.
    panel->enableBtn = buy;
    auto* disabled =
        Box("DisableBtn", frame, {0, -240}, {220, 68}, kGrey, "UI/cell.png", Touch::PassesThrough);
    FitCaption("Caption", disabled, {0, 0}, 20, T("Fill the piggy"), {210, 60}, Color::white());
    panel->disableBtn = disabled;

    // The tutorial: five captions one after another, then its close button.
    auto* tut = FullScreen("TutPanel", root);
    auto* tutFrame = Box("Frame", tut, {0, 0}, {480, 560}, kFrameEdge, "UI/popup_frame.png");
    Box("Face", tutFrame, {0, 0}, {468, 548}, kFrame, Touch::PassesThrough);
    // The index counts from 0 but names and keys from 1: i = 0 gives Text1 with text_tut_piggy_1
    // at y 200, i = 4 gives Text5 at y -48. Steps of 62 with boxes 56 high leave gaps of 6.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Text" + std::to_string(i + 1);
        const std::string key = "text_tut_piggy_" + std::to_string(i + 1);
        panel->texts[static_cast<std::size_t>(i)] =
            FitCaption(name.c_str(), tutFrame, {0, 200.0f - 62.0f * static_cast<float>(i)}, 20,
                       T(key.c_str()), {440, 56})
                ->gameObject();
    }
    panel->tutPanel = tut;
    // Only the template's name is stored, so it must stay the same constant that is registered
    // with BuildTutAnim.
    panel->tutAnimTemplate = ObjectTemplate{TUT_TEMPLATE};
    panel->closeTut = Button<PiggyPanel>(
        "CloseTut", T("OK"), tutFrame, {0, -230}, {180, 60}, kGreen, panel,
        [](PiggyPanel& p) { p.CloseTut(); }, kButtons);
    return root;
}

// A spending dropping gems into the piggy, drawn small under the captions.
GameObject* BuildTutAnim(GameObject* parent) {
    auto* go = UiObject(TUT_TEMPLATE, parent);
    engine::RectTransform::Of(go).SetSizeDelta({200, 100});
    // With a parent centred like the tutorial's frame, the piggy spans y -155 to -85. That fits
    // between the last caption, which ends at -76, and the OK button, which begins at -200.
    engine::RectTransform::Of(go).SetAnchoredPosition({0, -120});
    Box("Piggy", go, {30, 0}, {80, 70}, kPink, "Icons/piggy_bank.png", Touch::PassesThrough);
    Box("Gem", go, {-60, 20}, {30, 30}, kGem, "UI/hud_gem.png", Touch::PassesThrough);
    return go;
}

} // namespace

void RegisterPiggyBankInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(PiggyPanel::TEMPLATE_NAME, BuildPanel);
    engine.RegisterTemplate(TUT_TEMPLATE, BuildTutAnim);
}

PopupTemplate PiggyPopupTemplate() {
    return PiggyPanel::TemplateOf(PiggyPanel::TEMPLATE_NAME);
}

// The controller sits on the holder, not on the icon, so hiding the icon leaves the controller
// active and able to show it again through piggyIcon. The glow, bar, labels and dot are children
// of the icon and disappear with it.
void BuildPiggyIcon(GameObject* topBar) {
    auto* holder = UiObject("PiggyBank", topBar);
    // The holder stands at the bar's centre, where the other buttons of the column are placed from.
    engine::RectTransform::Of(holder).SetAnchoredPosition({0, 0});
    auto* controller = holder->AddComponent<PiggyController>();
    auto* icon = Button<PiggyController>(
        "BtnPiggy", "", holder, ICON_AT, ICON_SIZE, kPink, controller,
        [](PiggyController& c) { c.ShowPanel(); }, PlainButtons(16, 0).NoEmptyCaption());
    Style(icon, "Icons/piggy_bank.png");
    // Reaches 6 units past the 64-unit icon on every side and lets touches through, so it cannot
    // swallow a tap meant for the button.
    auto* glow = Box("Highlight", icon, {0, 0}, {76, 76}, Color(1, 0.9f, 0.4f, 0.45f), Touch::PassesThrough);
    glow->SetActive(false);
    controller->highlight = glow;
    controller->saleText = FitCaption("SaleText", icon, {0, 16}, 16, "", {62, 22}, Color::white());
    controller->progressBar = Bar("ProgressBar", icon, {0, -36}, {72, 16}, kGreen);
    controller->progressText = FitCaption("ProgressText", controller->progressBar.Get()->gameObject(), {0, 0},
                                          12, "", {72, 16}, Color::white());
    auto* dot = Box("Noti", icon, {26, 26}, {18, 18}, kRed, "UI/dot_red.png", Touch::PassesThrough);
    dot->SetActive(false);
    controller->notiIcon = dot;
    controller->piggyIcon = icon;
    icon->SetActive(false);
}

} // namespace game
