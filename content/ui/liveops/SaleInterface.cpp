// The timed sales as scene data: drawn frames, plain boxes and labels.
#include "content/ui/liveops/SaleInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/liveops/RemoveAdInterface.h"
#include "core/text/GameUtils.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/sales/FlashSale.h"
#include "liveops/sales/SaleCollectionController.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleElement.h"
#include "liveops/sales/SaleEnergy.h"
#include "liveops/sales/SaleGem.h"
#include "liveops/sales/SaleGemQuest.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the sale collection popup with its three tabbed sales, the flash sale popup with its
// confirm step, and the HUD's sale icon. Small helpers make the frames, item cells and buy
// buttons, and the builders store the results in the fields of the sale classes, which react to
// the taps bound here. Both popups are registered as templates and built on request, while the
// icon is built directly under the top bar. In the collection, tabs and sale bodies are matched by
// their position in the lists, so their order has to agree.
constexpr const char* FLASH_TEMPLATE = "FlashSale";
constexpr const char* PANEL_MACHINE = "sale_panel";
// Each sale body holds this many cells besides its main one: no sale pack lists more other items.
constexpr int SIDE_CELLS = 3;
// The names and icons arrays and the salePanels list in BuildSaleCollection each hold this many
// entries and must change together with it.
constexpr int TABS = 3;

const Color kDim(0, 0, 0, 0.45f);
const Color kBadge(1, 0.85f, 0.3f, 1);

// A popup's root: full screen, a dimmed backdrop, and the frame that scales in and out.
GameObject* PopupRoot(const char* name, GameObject* parent) {
    auto* root = FullScreen(name, parent);
    Panel("Dim", root, kDim);
    return root;
}

// Returns the outer edge, not the face, so callers hang their content on the object that carries
// the border, and hiding or scaling it takes everything along.
GameObject* Frame(GameObject* root, const char* name, Vector2 at, Vector2 size, const std::string& title) {
    auto* edge = Box(name, root, at, size, kFrameEdge, "UI/popup_frame.png");
    auto* face = BoxImage("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame);
    face->raycastTarget = false;
    // With a picture loaded the flat face turns fully transparent so it does not cover it; without
    // one the face keeps kFrame and the popup still has a visible body.
    if (edge->GetComponent<engine::Image>()->sprite) face->color = Color(1, 1, 1, 0); // the frame draws it
    Caption("Title", edge, {0, size.y / 2 - 44}, 32, title, {size.x - 40, 56});
    return edge;
}

// An item cell: the icon over its amount.
SaleElement* Cell(const char* name, GameObject* parent, Vector2 at, float size) {
    auto* go = Box(name, parent, at, {size, size}, kCell, Touch::PassesThrough);
    auto* cell = go->AddComponent<SaleElement>();
    cell->icon = BoxImage("Icon", go, {0, 8}, {size - 24, size - 24}, Color::white(), Touch::PassesThrough);
    // Set against the cell's lower edge: for a size of 120 the centre is at -46 and the label
    // spans -59 to -33, overlapping the foot of the icon, which ends at -40.
    cell->textAmount = FitCaption("Amount", go, {0, -size / 2 + 14}, 20, "", {size - 8, 26});
    // Cells start hidden, so those a pack does not need stay out of sight; whoever fills a cell
    // must also switch it on.
    go->SetActive(false);
    return cell;
}

// A buy button that sells its pack through its CustomPack.
CustomPack* BuyButton(const char* name, GameObject* parent, Vector2 at, Vector2 size) {
    auto* box = Box(name, parent, at, size, kGreen, ButtonStyle(kGreen));
    auto* button = box->AddComponent<engine::Button>();
    // The button is put together by hand, so it has to be given the box's Image as the graphic it
    // tints.
    button->targetGraphic = box->GetComponent<engine::Image>();
    ButtonCaption(box, GameUtils::GetTranslateText("Buy"), size, kDrawnButton);
    // No pack is chosen here. The component is returned so that the caller can store it in the
    // sale's buy field, and its gameObject is where the flash sale adds its own tap handlers.
    return box->AddComponent<CustomPack>();
}

// One sale's body: its title, the discount badge, the main cell and the side cells, and the buy button;
// S is the sale class.
template <class S> S* SaleBody(const char* name, GameObject* frame) {
    // All three bodies take this same place, so only one should be active at a time. It spans y
    // -250 to 110 in the frame, clear of the tabs, which begin at 152.
    auto* body = Box(name, frame, {0, -70}, {440, 360}, kFrame, "UI/tab_page.png");
    body->AddComponent<engine::Animator>()->controllerName = PANEL_MACHINE;
    auto* sale = body->AddComponent<S>();
    // The argument is both the body's object name and the translation key of its title.
    // BuildSaleCollection finds this label by the child name "Name", so renaming it would leave
    // the quest sale's textTitle unset.
    Caption("Name", body, {0, 150}, 28, GameUtils::GetTranslateText(name), {400, 44});
    auto* badge = Box("Badge", body, {-140, 70}, {120, 96}, kBadge, Touch::PassesThrough);
    sale->textSale = FitCaption("TextSale", badge, {0, 0}, 28, "", {112, 88}, kRed);
    sale->mainElement = Cell("MainElement", body, {40, 70}, 120);
    for (int i = 0; i < SIDE_CELLS; ++i) {
        // The cells stand at x -120, 0 and 120; at 96 wide they are 24 apart.
        const std::string cell = "SideElement" + std::to_string(i);
        sale->sideElements.emplace_back(
            Cell(cell.c_str(), body, {-120.0f + 120.0f * static_cast<float>(i), -50}, 96));
    }
    sale->buttonBuy = BuyButton("ButtonBuy", body, {0, -140}, {200, 56});
    // Bodies start hidden, and the panel reaches them through salePanels.
    body->SetActive(false);
    return sale;
}

GameObject* BuildSaleCollection(GameObject* parent) {
    auto* root = PopupRoot("SaleCollectionPanel", parent);
    auto* panel = root->AddComponent<SaleCollectionPanel>();
    auto* frame = Frame(root, "Popup", {0, 0}, {500, 640}, GameUtils::GetTranslateText("Sales"));
    panel->popup = frame;
    auto* questSale = SaleBody<SaleGemQuest>("SaleGemQuest", frame);
    // The title follows the pack: the starter pack and its follow-up, or the numbered explore offers.
    if (GameObject* name = questSale->gameObject()->FindChild("Name"))
        questSale->textTitle = name->GetComponent<engine::Text>();
    questSale->packNames = {SaleGemQuest::STARTER_PACK, SaleGemQuest::FOLLOW_UP_PACK};
    auto* energySale = SaleBody<SaleEnergy>("SaleEnergy", frame);
    energySale->packNames = {"sale_energy_1", "sale_energy_2"};
    // This order is the tab order: quest, gem, energy. The names and icons below follow it, and so
    // does the index given to ActivatePopup. The energy body is created before the gem one, but
    // the list's order decides, not the order of creation.
    panel->salePanels = {questSale, SaleBody<SaleGem>("SaleGem", frame), energySale};
    panel->textNameColor = kInk;
    panel->textCountDownColor = kRed;
    panel->textSaleColor = kRed;
    panel->textNameColorDisable = Color(0.45f, 0.4f, 0.35f, 1);
    panel->textCountDownColorDisable = Color(0.45f, 0.4f, 0.35f, 1);
    panel->textSaleColorDisable = Color(0.45f, 0.4f, 0.35f, 1);
    const char* names[TABS] = {"SaleGemQuest", "SaleGem", "SaleEnergy"};
    const char* icons[TABS] = {"UI/hud_gem.png", "UI/hud_gem.png", "UI/hud_energy.png"};
    for (int i = 0; i < TABS; ++i) {
        const std::string tabName = "Tab" + std::to_string(i);
        // The tabs stand at x -152, 0 and 152, each 146 wide, so 6 units separate them and the row
        // from -225 to 225 stays inside the 500-wide frame.
        auto* tab = Box(tabName.c_str(), frame, {-152.0f + 152.0f * static_cast<float>(i), 200}, {146, 96},
                        Color::white(), "UI/tab_page.png");
        // The index is captured by value because the tap comes long after the loop variable is
        // gone.
        Tap<SaleCollectionPanel>(tab, panel, [i](SaleCollectionPanel& p) { p.ActivatePopup(i); });
        SaleCollectionPanel::SaleIconGroup group;
        group.btn = tab;
        group.bg = tab->GetComponent<engine::Image>();
        group.icon = BoxImage("Icon", tab, {-50, 14}, {36, 36}, Color::white(), Touch::PassesThrough);
        Style(group.icon.Get()->gameObject(), icons[i]);
        group.textNamePack =
            FitCaption("TextNamePack", tab, {18, 28}, 18, GameUtils::GetTranslateText(names[i]), {100, 28});
        group.textSale = FitCaption("TextSale", tab, {18, 2}, 22, "", {100, 28});
        group.textCountDown = FitCaption("TextCountDown", tab, {0, -30}, 16, "", {138, 24});
        tab->SetActive(false);
        // The group is copied into the list, so its fields must all be set before this line. The
        // quest sale takes its label from entry 0 after the loop, which needs the quest tab to
        // stay first.
        panel->iconGroup.push_back(group);
    }
    // The quest gem sale's tab carries its title too.
    questSale->textName = panel->iconGroup[0].textNamePack;
    Button<SaleCollectionPanel>("ButtonClose", "X", frame, {220, 290}, {56, 56}, kRed, panel,
                                [](SaleCollectionPanel& p) { p.OnClickClose(); });
    return root;
}

// The flash sale: the offer, and the confirm step that the offer's close leads to. The popup's own object
// is the dimmed background.
GameObject* BuildFlashSale(GameObject* parent) {
    auto* root = PopupRoot(FLASH_TEMPLATE, parent);
    // A refused harvest may find another popup open: the offer draws and takes taps over it.
    OverPopups(root);
    auto* sale = root->AddComponent<FlashSale>();
    auto* main = Frame(root, "MainPopup", {0, 0}, {460, 520}, GameUtils::GetTranslateText("Flash Sale"));
    sale->mainPopup = main;
    auto* badge = Box("Badge", main, {-140, 110}, {120, 96}, kBadge, Touch::PassesThrough);
    sale->textSale = FitCaption("TextSale", badge, {0, 0}, 28, "", {112, 88}, kRed);
    // The energy picture and its amount hang under one holder, so the sale can show or hide them
    // together. No field is given the amount label itself; it is reached through the holder.
    auto* holder = UiObject("TextEnergyHolder", main);
    sale->textEnergyHolder = holder;
    auto* energy =
        Box("Energy", holder, {40, 80}, {140, 140}, kCell, "UI/hud_energy.png", Touch::PassesThrough);
    FitCaption("TextEnergy", energy, {0, -84}, 30, "", {200, 40});
    Caption("Offer", main, {0, -60}, 22, GameUtils::GetTranslateText("Out of energy? Refill now!"),
            {420, 60});
    sale->buttonBuy = BuyButton("ButtonBuy", main, {0, -170}, {220, 60});
    // The buy button carries both its CustomPack and this handler, so the sale itself also learns
    // of the tap.
    Tap<FlashSale>(sale->buttonBuy.Get()->gameObject(), sale, [](FlashSale& s) { s.OnClickBuyNow(); });
    // A child of the root rather than of the main frame, so it does not follow when that frame is
    // scaled or hidden; the sale needs its own reference to it. At {200, 230} it still sits within
    // the main frame's top right corner.
    auto* close = Button<FlashSale>("BtnCloseMainPanel", "X", root, {200, 230}, {56, 56}, kRed, sale,
                                    [](FlashSale& s) { s.OnClickClose(); });
    sale->btnCloseMainPanel = close;

    auto* confirm =
        Frame(root, "ConfirmPopup", {0, 0}, {440, 380}, GameUtils::GetTranslateText("Are you sure?"));
    sale->confirmPopup = confirm;
    Caption("Warning", confirm, {0, 40}, 22,
            GameUtils::GetTranslateText("This offer will not come back soon."), {400, 80});
    // A second buy button with its own CustomPack, so a pack set on the first does not reach it;
    // both taps lead to OnClickBuyNow. It spans x 0 to 180 and the refusal button -190 to -10,
    // leaving a gap of 10.
    sale->buttonBuyConfirm = BuyButton("ButtonBuyConfirm", confirm, {90, -110}, {180, 60});
    Tap<FlashSale>(sale->buttonBuyConfirm.Get()->gameObject(), sale, [](FlashSale& s) { s.OnClickBuyNow(); });
    Button<FlashSale>("ButtonNo", GameUtils::GetTranslateText("No thanks"), confirm, {-100, -110}, {180, 60},
                      kRed, sale, [](FlashSale& s) { s.OnClickNo(); });
    // Bound to a different handler than the refusal button, so the sale can treat the two ways out
    // of this step differently.
    Button<FlashSale>("ButtonBack", "X", confirm, {190, 160}, {56, 56}, kRed, sale,
                      [](FlashSale& s) { s.OnClickCloseConfirmPopup(); });
    return root;
}
} // namespace

// Has to run before either popup is requested by name.
void RegisterSaleInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate("SaleCollectionPanel", BuildSaleCollection);
    engine.RegisterTemplate(FLASH_TEMPLATE, BuildFlashSale);
}

PopupTemplate FlashSalePopupTemplate() {
    return FlashSale::TemplateOf(FLASH_TEMPLATE);
}

// The controller lives on a holder of its own and the icon is that holder's sibling under the bar,
// so switching the icon off does not deactivate the controller that has to bring it back.
void BuildSaleIcon(GameObject* topBar) {
    auto* holder = UiObject("SaleCollectionController", topBar);
    auto* controller = holder->AddComponent<SaleCollectionController>();
    auto* icon = Box("BtnSale", topBar, {-226, -406}, {64, 64}, kRed, ButtonStyle(kRed));
    Tap<SaleCollectionController>(icon, controller, [](SaleCollectionController& c) { c.OnClick(); });
    FitCaption("Caption", icon, {0, 6}, 18, GameUtils::GetTranslateText("Sales"), {60, 30}, Color::white());
    auto* count = Box("Count", icon, {26, 26}, {26, 26}, kRed, "UI/dot_red.png", Touch::PassesThrough);
    controller->textCount = FitCaption("TextCount", count, {0, 0}, 16, "", {24, 24}, Color::white());
    // Spans 26 to 50 units below the icon's centre, so it overlaps the icon's lower edge, at 32,
    // by 6 and hangs below it.
    auto* back = Box("CountDownBack", icon, {0, -38}, {84, 24}, Color(1, 1, 1, 0.85f), Touch::PassesThrough);
    controller->textCountDown = FitCaption("TextCountDown", back, {0, 0}, 16, "", {82, 22});
    controller->icon = icon;
    icon->SetActive(false);
}

} // namespace game
