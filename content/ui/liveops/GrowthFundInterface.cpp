// The growth fund as scene data: drawn frames, plain boxes and labels.
#include "content/ui/liveops/GrowthFundInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/growth/GrowthPackController.h"
#include "liveops/growth/GrowthPackElement.h"
#include "liveops/growth/GrowthPackPanel.h"
#include "liveops/purchases/CustomPack.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The funds in offering order: the step sheet and the pack of each.
constexpr const char* FUND_SHEETS[] = {"ConfigGrowthPack_1", "ConfigGrowthPack_2", "ConfigGrowthPack_3"};
// Entry i belongs with entry i of FUND_SHEETS. BuildGrowthFundIcon copies the two arrays into two
// separate lists in this order, so a new fund must go into both at the same position.
constexpr const char* FUND_PACKS[] = {"growth_pack_1", "growth_pack_2", "growth_pack_3"};
// BuildPanel makes exactly this many rows. The seventh has its centre at 450 - 220 - 6 * 80 = -250
// and its lower edge at -286. An eighth would reach down to -366 and touch the buy button, whose
// top edge is at -450 + 56 + 32 = -362.
constexpr int ROWS = 7;
constexpr Vector2 FRAME_SIZE{520, 900};
constexpr Vector2 ROW_SIZE{480, 72};
// Measured from centre to centre: with rows 72 high it leaves a gap of 8.
constexpr float ROW_STEP = 80;
constexpr Vector2 ICON_AT{-226, -598};
constexpr Vector2 ICON_SIZE{64, 64};

const Color kDim(0, 0, 0, 0.5f);
const Color kEnergy(0.95f, 0.75f, 0.2f, 1);
const Color kFund(0.35f, 0.65f, 0.55f, 1);

constexpr ButtonLook kButtons = DrawnButtons(22, 10);

// The text is looked up while the template is being built and copied into the label, so a caption
// keeps the language of that moment.
std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

// Builds one step's row. The claim button, the claimed mark and the buy button share one place at
// x 160. Only the claim button starts active, and the row component receives all three so that it
// can switch between them.
GrowthPackElement* BuildRow(GameObject* parent, Vector2 position, int index, GameObject* buyButton) {
    const std::string name = "Element_" + std::to_string(index);
    auto* go = Box(name.c_str(), parent, position, ROW_SIZE, kCell, "UI/cell.png", Touch::PassesThrough);
    auto* row = go->AddComponent<GrowthPackElement>();
    row->bg = go->GetComponent<engine::Image>();
    // The three funds' rows: sand, sea and dusk.
    row->bgSprites = {kCell, Color(0.75f, 0.86f, 0.9f, 1), Color(0.88f, 0.8f, 0.9f, 1)};
    row->textLevel = FitCaption("TextLevel", go, {-150, 0}, 20, "", {160, 60});
    Box("IconEnergy", go, {-40, 0}, {36, 36}, kEnergy, "UI/hud_energy.png", Touch::PassesThrough);
    row->textReward = FitCaption("TextReward", go, {20, 0}, 22, "", {80, 60});
    auto* claim = Button<GrowthPackElement>(
        "BtnClaim", "", go, {160, 0}, {140, 56}, kGreen, row, [](GrowthPackElement& e) { e.OnClickClaim(); },
        kButtons);
    row->btnClaim = claim;
    // The label inside the claim button doubles as the row's claim text. A button look may leave
    // out the label of an empty caption, so the search can come back empty.
    if (GameObject* caption = claim->FindChild("Caption"))
        row->textClaim = caption->GetComponent<engine::Text>();
    // Makes the label when the button came without one, so textClaim is set in either case.
    if (!row->textClaim.Get())
        row->textClaim = FitCaption("Caption", claim, {0, 0}, 20, "", {132, 50}, Color::white());
    auto* claimed = Box("BtnClaimed", go, {160, 0}, {140, 56}, kFrame, "UI/cell.png", Touch::PassesThrough);
    FitCaption("Caption", claimed, {0, 0}, 20, T("Claimed"), {132, 50});
    claimed->SetActive(false);
    row->btnClaimed = claimed;
    // Over the claim button while the fund is not bought: it starts the fund's purchase.
    auto* buy = Box("BtnBuy", go, {160, 0}, {140, 56}, kBlue, ButtonStyle(kBlue));
    // No click listener is added here. The row gets this button as btnBuy and the panel's own buy
    // button as iapButton, and all rows share that same iapButton.
    buy->AddComponent<engine::Button>()->targetGraphic = buy->GetComponent<engine::Image>();
    ButtonCaption(buy, T("Buy"), {140, 56}, kButtons);
    buy->SetActive(false);
    row->btnBuy = buy;
    row->iapButton = buyButton;
    return row;
}

// Builds the popup from back to front: dim, frame, header, buy button, then the rows. The buy
// button has to come before the rows, because BuildRow hands it to each of them.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(GrowthPackPanel::TEMPLATE_NAME, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<GrowthPackPanel>();
    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, "UI/popup_frame.png");
    // Twelve units smaller than the frame in both directions, so an edge of 6 shows on every side.
    Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    // At scale zero nothing inside the frame can be seen. The panel holds the frame as popup and
    // has to scale it up for the content to appear.
    frame->transform().SetLocalScale(0);
    panel->popup = frame;
    // Half the frame's height, 450 up and 450 down from its centre. Header places are counted down
    // from top and the buy button is counted up from bottom, so both follow a change of
    // FRAME_SIZE.
    const float top = FRAME_SIZE.y / 2;
    const float bottom = -FRAME_SIZE.y / 2;
    panel->textTitle = Caption("TextTitle", frame, {0, top - 40}, 32, "", {FRAME_SIZE.x - 160, 50});
    Button<GrowthPackPanel>(
        "BtnClose", "X", frame, {FRAME_SIZE.x / 2 - 40, top - 40}, {52, 52}, kRed, panel,
        [](GrowthPackPanel& p) { p.OnClickClose(); }, kButtons);
    auto* sale = Box("Sale", frame, {0, top - 100}, {200, 48}, kEnergy, "UI/cell.png", Touch::PassesThrough);
    panel->textSale = FitCaption("TextSale", sale, {0, 0}, 24, "", {190, 44});
    panel->textTotalEnergy =
        FitCaption("TextTotalEnergy", frame, {0, top - 150}, 20, "", {FRAME_SIZE.x - 60, 44});

    // The fund's buy button: it sells the fund's pack, bound when the fund opens.
    auto* buy = Button<GrowthPackPanel>(
        "BtnBuy", T("Buy"), frame, {0, bottom + 56}, {240, 64}, kGreen, panel, [](GrowthPackPanel&) {},
        kButtons);
    // The price is written into the buy button's own caption, which reads as the translated "Buy"
    // until then.
    if (GameObject* caption = buy->FindChild("Caption"))
        panel->textPrice = caption->GetComponent<engine::Text>();
    // The button's own click handler above is empty. The purchase belongs to this component on the
    // same object, which reports back through onPurchaseCompleted.
    auto* pack = buy->AddComponent<CustomPack>();
    // The callback is stored in the pack, not in the panel, so it holds the panel weakly and does
    // nothing once the panel is gone.
    engine::WeakRef<GrowthPackPanel> weak(panel);
    pack->onPurchaseCompleted.push_back([weak](const std::string&) {
        if (GrowthPackPanel* live = weak.Get()) live->OnCompletePurchase();
    });
    panel->btnBuy = pack;

    auto* list = UiObject("Steps", frame);
    engine::RectTransform::Of(list).SetSizeDelta({ROW_SIZE.x, ROW_STEP * ROWS});
    // Rows run downwards from y 230 (450 - 220) in steps of 80: 230, 150, 70 and so on to -250.
    // Their order in elements is the order of the steps, with index 0 on top.
    for (int i = 0; i < ROWS; ++i) {
        const float y = top - 220 - ROW_STEP * static_cast<float>(i);
        panel->elements.emplace_back(BuildRow(list, {0, y}, i, buy));
    }
    return root;
}

} // namespace

// The same name is the key here and in GrowthFundPopupTemplate, so the template has to be
// registered before the popup is first asked for.
void RegisterGrowthFundInterfaceTemplates() {
    engine::Engine::Current().RegisterTemplate(GrowthPackPanel::TEMPLATE_NAME, BuildPanel);
}

PopupTemplate GrowthFundPopupTemplate() {
    return GrowthPackPanel::TemplateOf(GrowthPackPanel::TEMPLATE_NAME);
}

void BuildGrowthFundIcon(GameObject* topBar) {
    auto* holder = UiObject("GrowthFund", topBar);
    // The holder stands at the bar's centre, where the other buttons of the column are placed from.
    engine::RectTransform::Of(holder).SetAnchoredPosition({0, 0});
    // The controller sits on the holder and not on the icon, so it stays on an active object while
    // the icon itself is hidden.
    auto* controller = holder->AddComponent<GrowthPackController>();
    for (const char* sheet : FUND_SHEETS)
        controller->configFileNames.emplace_back(sheet);
    for (const char* pack : FUND_PACKS)
        controller->packNames.emplace_back(pack);
    auto* icon = Button<GrowthPackController>(
        "BtnGrowthFund", "", holder, ICON_AT, ICON_SIZE, kFund, controller,
        [](GrowthPackController& c) { c.OnClickIcon(); }, PlainButtons(16, 0).NoEmptyCaption());
    Style(icon, "Icons/growth_fund.png");
    // The trailing space separates the word from the fund's numeral that follows it.
    controller->textIndex =
        FitCaption("TextIndex", icon, {0, 14}, 16, T("Fund") + " ", {62, 22}, Color::white());
    auto* sale = Box("Sale", icon, {0, -36}, {72, 18}, Color(0, 0, 0, 0.55f), Touch::PassesThrough);
    controller->textSale = FitCaption("TextSale", sale, {0, 0}, 14, "", {70, 18}, Color::white());
    auto* dot = Box("Noti", icon, {26, 26}, {18, 18}, kRed, "UI/dot_red.png", Touch::PassesThrough);
    dot->SetActive(false);
    controller->noti = dot;
    controller->icon = icon;
    // The icon starts hidden, together with its sale strip and dot, which are its children. The
    // controller holds it and decides when it shows.
    icon->SetActive(false);
}

} // namespace game
