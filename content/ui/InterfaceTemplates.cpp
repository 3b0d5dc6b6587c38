// The interface of the island scenes, as scene data: the HUD and its icon targets, the popup layer with its
// templates, and the two layers flying icons use. Art is plain shapes and labels until pictures exist.
#include "content/ui/InterfaceTemplates.h"

#include "content/scenes/SceneParts.h"
#include "content/templates/FarmTemplates.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/BuildMenuInterface.h"
#include "content/ui/island/CaveQuestInterface.h"
#include "content/ui/island/CheatPanelInterface.h"
#include "content/ui/island/DailyQuestInterface.h"
#include "content/ui/island/KitchenInterface.h"
#include "content/ui/island/MineralVariantInterface.h"
#include "content/ui/island/OrderInterface.h"
#include "content/ui/island/SalvageInterface.h"
#include "content/ui/island/SideQuestInterface.h"
#include "content/ui/liveops/AdsRelaxInterface.h"
#include "content/ui/liveops/DailyRewardInterface.h"
#include "content/ui/liveops/GrowthFundInterface.h"
#include "content/ui/liveops/HouseAdsInterface.h"
#include "content/ui/liveops/LeaderboardBoardInterface.h"
#include "content/ui/liveops/LeaderboardInterface.h"
#include "content/ui/liveops/PiggyBankInterface.h"
#include "content/ui/liveops/PirateWheelInterface.h"
#include "content/ui/liveops/PurchaseInterface.h"
#include "content/ui/liveops/RemoveAdInterface.h"
#include "content/ui/liveops/SaleInterface.h"
#include "content/ui/liveops/WishingTreeInterface.h"
#include "content/ui/platform/AccountInterface.h"
#include "content/ui/platform/AvatarInterface.h"
#include "content/ui/platform/MailBoxInterface.h"
#include "content/ui/platform/SettingsInterface.h"
#include "core/container/ManagerContainer.h"
#include "core/text/GameUtils.h"
#include "core/widgets/ScrollViewHelper.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/SpriteLibrary.h"
#include "liveops/panels/RemoveAdPanel.h"
#include "liveops/panels/ShopPanel.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"
#include "liveops/purchases/ZelIAPButton.h"
#include "liveops/sales/SaleCollectionPanel.h"
#include "liveops/sales/SaleEnergy.h"
#include "liveops/sales/SaleGem.h"
#include "liveops/sales/SaleGemQuest.h"
#include "platform/panels/LoginPanel.h"
#include "platform/panels/SettingPanel.h"
#include "progression/islands/MapCompletePanel.h"
#include "progression/islands/MapPopup.h"
#include "progression/quests/QuestElement.h"
#include "progression/quests/QuestPanel.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "ui/framework/ItemProp.h"
#include "ui/framework/Notify.h"
#include "ui/framework/UIHolder.h"
#include "ui/framework/seams/RemoveAdOffer.h"
#include "ui/hud/ReduceUIWhileActive.h"
#include "ui/hud/UIPlay.h"
#include "ui/panels/LevelupUI.h"
#include "ui/panels/MoveObjectUI.h"
#include "ui/panels/UpgradeBridgeUI.h"
#include "ui/panels/UpgradeButton.h"
#include "ui/panels/UpgradeHouseUI.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/buildmenu/TabBuilding.h"
#include "ui/panels/inventory/InfoInventory.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "ui/panels/inventory/TabInventory.h"
#include "ui/panels/production/CookingUI.h"
#include "ui/panels/production/CraftingUI.h"
#include "ui/panels/production/EatingUI.h"
#include "ui/panels/production/crafting/MaterialUI.h"
#include "ui/panels/production/crafting/SlotCrafting.h"
#include "ui/panels/production/crafting/TimeClockElement.h"
#include "ui/panels/production/crafting/ToolDetails.h"
#include "ui/panels/production/crafting/ToolUI.h"
#include "ui/panels/production/salvage/SalvageUI.h"
#include "ui/panels/shortfall/ResourceMissingMultiple.h"
#include "ui/panels/shortfall/ResourceMissingSingle.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Draw order of the island's canvases, below the curtain: icons bound for map objects, the HUD, the popup
// layer, icons on the overlay.
constexpr int ICONS_MAIN_ORDER = 50;
constexpr int HUD_ORDER = 100;
// The popup layer lies over the HUD but under the overlay icons, so an icon flying to a target is
// seen even while a popup is open.
constexpr int POPUP_ORDER = 200;
constexpr int ICONS_OVERLAY_ORDER = 300;
// The cells stand side by side, 110 apart from -165, so four of them reach from -215 to 215 in a
// frame 500 wide. A fifth would run past its edge.
constexpr int RESOURCE_MISSING_ROWS = 4;
// The HUD's top bar; its counters (64 high, centred on the bar's lower edge) reach COUNTERS_REACH down from
// the top of the screen, and a toast hangs TOAST_GAP below them.
constexpr float HUD_TOP_BAR = 96;
constexpr float COUNTER_SIZE = 64;
// Half of a counter hangs below the bar: 96 + 32 = 128. With the gap of 12 the toast's upper edge
// is 140 below the top of the screen.
constexpr float COUNTERS_REACH = HUD_TOP_BAR + COUNTER_SIZE / 2;
constexpr float TOAST_GAP = 12;
// The island list's cards: one per island of "ConfigMapDatas", which numbers them 1 to 10.
constexpr int ISLAND_CARDS = 10;
// A card is 140 wide, so a step of 150 leaves 10 between neighbours and makes the whole list 1500
// wide.
constexpr float ISLAND_CARD_STEP = 150;
// The quest list: rows of QUEST_ROW_SIZE in a view tall enough for four of them, each row's detail opening
// to its right with room for the experience and three rewards.
constexpr const char* QUEST_ELEMENT_TEMPLATE = "QuestElement";
constexpr float QUEST_ROW_SIZE = 100;
// Four rows of 100 with three gaps of 8 come to 424, which fits in 430.
constexpr float QUEST_VIEW_HEIGHT = 430;
constexpr float QUEST_DETAIL_WIDTH = 260;
// The 6 is the gap between a row and its detail, the same 6 that BuildQuestElement gives the
// detail's position. The mask cuts off what lies outside the view, so a wider detail needs a wider
// view.
constexpr float QUEST_VIEW_WIDTH = QUEST_ROW_SIZE + 6 + QUEST_DETAIL_WIDTH;
// One slot for the experience and three for the rewards; four is also what fits across the
// detail's width.
constexpr int QUEST_REWARD_SLOTS = 4;

const Color kDim(0, 0, 0, 0.45f);

// A popup's root: full screen, a dimmed backdrop, and the frame that scales in and out.
GameObject* PopupRoot(const char* name, GameObject* parent) {
    // The backdrop is the root's first child, so the frame and whatever a builder adds later are
    // drawn over it. The builders put the popup's component on this root and store the frame
    // separately.
    auto* root = FullScreen(name, parent);
    Panel("Dim", root, kDim);
    return root;
}

// Answers the outer box, which builders keep as the popup's moving part and use as the parent of
// its content. Positions on it count from the centre: a frame 580 high has its title at 290 - 44 =
// 246.
GameObject* Frame(GameObject* root, Vector2 size, const std::string& title) {
    auto* edge = Box("Popup", root, {0, 0}, size, kFrameEdge, "UI/popup_frame.png");
    auto* face = BoxImage("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame);
    // The face lets touches through to the edge box behind it, which covers the same area and
    // takes them.
    face->raycastTarget = false;
    // The face stays in place when the frame's picture is there and only turns transparent, so the
    // tree is the same with and without art.
    if (edge->GetComponent<engine::Image>()->sprite) face->color = Color(1, 1, 1, 0); // the frame draws it
    // The name "Title" is relied on: panels that pass an empty title fetch this child by name and
    // keep its text to fill in later.
    Caption("Title", edge, {0, size.y / 2 - 44}, 32, title, {size.x - 40, 56});
    return edge;
}

// Templates.

GameObject* BuildItemProp(GameObject* parent) {
    // The object's name and the name it is registered under both come from ItemProp, so whoever
    // makes one by that constant finds this builder.
    auto* go = UiObject(ItemProp::TEMPLATE_NAME, parent);
    engine::RectTransform::Of(go).SetSizeDelta({64, 64});
    auto* image = go->AddComponent<engine::Image>();
    // The picture must not take touches: these icons are drawn on canvases that lie over or under
    // live controls.
    image->raycastTarget = false;
    go->AddComponent<ItemProp>()->icon = image;
    return go;
}

GameObject* BuildNotify(GameObject* parent) {
    auto* go = Box("Notify", parent, {0, 0}, {460, 64}, Color(0.15f, 0.12f, 0.1f, 0.9f), "UI/toast.png");
    // Hung from the top of the screen just below the HUD's counters, so it never covers them.
    auto& rect = engine::RectTransform::Of(go);
    // The anchor and the pivot are both the middle of an upper edge, the screen's and the toast's
    // own. The offset below therefore measures from edge to edge and still holds if the toast's
    // height changes.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -(COUNTERS_REACH + TOAST_GAP)});
    // A toast only informs; taps that land on it go on to what it covers.
    go->GetComponent<engine::Image>()->raycastTarget = false;
    auto* toast = go->AddComponent<Notify>();
    toast->conten = Caption("Content", go, {0, 0}, 26, "", {440, 64}, Color::white());
    return go;
}

GameObject* BuildInventoryCell(GameObject* parent) {
    auto* go = Box("EleInventoryUI", parent, {0, 0}, {96, 96}, Color(0.87f, 0.8f, 0.64f, 1), "UI/cell.png");
    auto* cell = go->AddComponent<EleInventoryUI>();
    auto* icon = Box("Icon", go, {0, 8}, {64, 64}, Color(0.97f, 0.94f, 0.86f, 1));
    // With the cell's picture loaded, the pale square behind the item would hide part of it, so it
    // is made transparent. Without the picture it stays as the cell's inner area.
    if (go->GetComponent<engine::Image>()->sprite)
        icon->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    cell->icon = icon->GetComponent<engine::Image>();
    cell->text = Caption("Count", go, {0, -34}, 20, "0", {90, 26});
    // The listener holds the cell weakly and is also bound to its lifetime, so a tap that arrives
    // once the cell is gone finds no target and does nothing.
    engine::WeakRef<EleInventoryUI> weak(cell);
    go->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (auto* target = weak.Get()) target->ShowInfo();
        },
        cell->Lifetime());
    return go;
}

// The three storage pages differ only in their component class. Tab must offer elementHolder and
// eleStorageTemplate, or the template doesn't compile for it.
template <class Tab> GameObject* InventoryTab(const char* name, GameObject* frame) {
    auto* page = UiObject(name, frame);
    auto& rt = engine::RectTransform::Of(page);
    rt.SetSizeDelta({440, 330});
    rt.SetAnchoredPosition({0, -10});
    auto* tab = page->AddComponent<Tab>();
    auto* holder = UiObject("Content", page);
    engine::RectTransform::Of(holder).SetSizeDelta({440, 330});
    auto* grid = holder->AddComponent<engine::GridLayoutGroup>();
    // Four cells of 96 with three gaps of 12 take 420 of the page's 440, and three rows take 312
    // of its 330.
    grid->cellSize = {96, 96};
    grid->spacing = {12, 12};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    tab->elementHolder = holder;
    // The page starts empty; the tab gets the template's name to make its cells from, the one
    // BuildInventoryCell is registered under.
    tab->eleStorageTemplate = ObjectTemplate{"EleInventoryUI"};
    page->SetActive(false); // the storage shows one tab at a time
    return page;
}

// The storage cell's info box: an anchor placed beside the cell, the box itself to its left.
void BuildInfoInventory(GameObject* root) {
    auto* holder = UiObject("InfoInventory", root);
    auto* info = holder->AddComponent<InfoInventory>();
    auto* anchor = UiObject("Anchor", holder);
    // What moves is the anchor, not the box. Placing it at a cell puts the box 180 to the left:
    // with a width of 260 it covers from 310 to 50 left of the anchor, so the cell itself stays in
    // view.
    info->popup = anchor;
    auto* box = Box("Box", anchor, {-180, 0}, {260, 300}, kFrameEdge, "UI/popup_frame.png");
    info->body = box;
    BoxImage("Face", box, {0, 0}, {250, 290}, kFrame)->raycastTarget = false;
    info->nameText = Caption("Name", box, {0, 120}, 24, "", {240, 34});
    info->description = Caption("Description", box, {0, 70}, 16, "", {240, 60});
    info->textQuantity = Caption("Quantity", box, {0, 25}, 20, "", {240, 28});
    info->textLock = Caption("Lock", box, {0, -30}, 18, "", {240, 50});
    auto* panel = UiObject("ExchangePanel", box);
    // The panel groups the exchange button with its label, so the component can show or hide them
    // together.
    info->exchangePanel = panel;
    auto* exchange = Box("ButtonExchange", panel, {0, -45}, {200, 56}, kGreen, ButtonStyle(kGreen));
    info->buttonExchangeExp = exchange->GetComponent<engine::Image>();
    info->textExp = Caption("Exp", exchange, {0, 0}, 22, "", {190, 50}, Color::white());
    // The label has to let touches through, or a finger over the text would not be over the button
    // whose press and release are listened for.
    info->textExp.Get()->raycastTarget = false;
    // A plain button reports only a finished tap. Here the press, the release and the finger
    // sliding off are separate calls, so the component can act while the finger is held down.
    auto* events = exchange->AddComponent<engine::EventTrigger>();
    engine::WeakRef<InfoInventory> weak(info);
    events->AddListener(
        engine::EventTriggerType::PointerDown,
        [weak](engine::PointerEventData&) {
            if (auto* target = weak.Get()) target->OnTouchExchange();
        },
        info->Lifetime());
    events->AddListener(
        engine::EventTriggerType::PointerUp,
        [weak](engine::PointerEventData&) {
            if (auto* target = weak.Get()) target->OnReleaseExchange();
        },
        info->Lifetime());
    // A finger that slides off the button before lifting needs its own call; the component is told
    // at once that the press has left the button.
    events->AddListener(
        engine::EventTriggerType::PointerExit,
        [weak](engine::PointerEventData&) {
            if (auto* target = weak.Get()) target->OnExitExchange();
        },
        info->Lifetime());
    info->buttonFind = Button<InfoInventory>("ButtonFind", "Find", box, {0, -115}, {140, 40}, kFrameEdge,
                                             info, [](InfoInventory& i) { i.Find(); });
}

// The pages, the tab buttons and the bar all hang on the frame, while the info box hangs on the
// root. The frame's component fields are filled here, and which tab shows is left to the popup, as
// the pages are built hidden.
GameObject* BuildInventory(GameObject* parent) {
    auto* root = PopupRoot("InventoryUI", parent);
    auto* popup = root->AddComponent<InventoryUI>();
    auto* frame = Frame(root, {480, 580}, "Storage");
    popup->popup = frame;
    const std::array<const char*, 3> names = {"Materials", "Special", "Tools"};
    // The order counts: button i calls Tab(i), so the pages here and the names above must run in
    // the same order, materials, special, tools.
    popup->tab = {InventoryTab<TabResourceInventory>("TabResource", frame),
                  InventoryTab<TabSpecialInventory>("TabSpecial", frame),
                  InventoryTab<TabToolInventory>("TabTool", frame)};
    // The tab buttons stand at -150, 0 and 150; at 140 wide they leave 10 between them. Each
    // listener copies its own i, so it keeps its index after the loop ends.
    for (int i = 0; i < 3; ++i) {
        popup->icon.emplace_back(
            Button<InventoryUI>(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(i)], frame,
                                {-150.0f + 150.0f * static_cast<float>(i), 200}, {140, 50}, kGreen, popup,
                                [i](InventoryUI& p) { p.Tab(i); }));
    }
    auto* bar =
        Box("SliderQuantity", frame, {-40, -240}, {300, 28}, Color(0.4f, 0.3f, 0.2f, 1), "UI/bar_back.png");
    auto* fill = Box("Fill", bar, {0, 0}, {0, 0}, kGreen, "UI/bar_fill.png");
    auto& fillRect = engine::RectTransform::Of(fill);
    // Both anchors start on the left edge and span the height, with no width added, so the fill's
    // length is the slider's to set.
    fillRect.SetAnchors({0, 0}, {0, 1});
    fillRect.SetPivot({0, 0.5f});
    fillRect.SetSizeDelta({0, 0});
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = &fillRect;
    // The bar shows how full the storage is and must not be dragged.
    slider->SetInteractable(false);
    popup->sliderQuantity = slider;
    popup->textQuantity = Caption("TextQuantity", frame, {160, -240}, 24, "0/0", {120, 36});
    Button<InventoryUI>("ButtonClose", "X", frame, {210, 260}, {56, 56}, kRed, popup,
                        [](InventoryUI& p) { p.Close(); });
    auto* upgradeObject = Box("ButtonUpgrade", frame, {-40, -190}, {300, 60}, kGreen, ButtonStyle(kGreen));
    auto* upgrade = upgradeObject->AddComponent<UpgradeButton>();
    // The name of the pointing hand that RegisterInterfaceTemplates registers; the shortfall
    // popup, the house panel and the crafting panel use the same one.
    upgrade->passiveTutTemplate = "PassiveTutBuild";
    auto* upgradeControl = upgradeObject->AddComponent<engine::Button>();
    // The press tint needs a graphic to work on, and the button is added by hand here, so its own
    // box is named.
    upgradeControl->targetGraphic = upgradeObject->GetComponent<engine::Image>();
    upgrade->button = upgradeControl;
    engine::Text* upgradeCaption =
        Caption("Caption", upgradeObject, {0, 0}, 20, "", {292, 56}, Color::white());
    // The caption is written later and may be long, so it may shrink from 20 to 12 to stay in the
    // button.
    upgradeCaption->resizeTextForBestFit = true;
    upgradeCaption->resizeTextMinSize = 12;
    upgradeCaption->resizeTextMaxSize = 20;
    upgrade->text = upgradeCaption;
    // This button is put together by hand because its taps go to the UpgradeButton on the same
    // object and not to the popup. It follows the same rule as Tap: a weak reference, and a
    // listener bound to the target's lifetime.
    engine::WeakRef<UpgradeButton> weakUpgrade(upgrade);
    upgradeControl->onClick.AddListener(
        [weakUpgrade] {
            if (auto* target = weakUpgrade.Get()) target->OnClickUpgrade();
        },
        upgrade->Lifetime());
    popup->btnUpgrade = upgrade;
    // Made last and on the root, not in the frame, so the info box is drawn over the storage
    // window and may reach past its edges.
    BuildInfoInventory(root);
    return root;
}

template <class Panel>
GameObject* BuildProductionPanel(const char* name, const char* title, GameObject* parent) {
    auto* root = PopupRoot(name, parent);
    auto* panel = root->AddComponent<Panel>();
    // The panel covers the whole screen: the HUD's bottom bar steps back while it is up.
    root->AddComponent<ReduceUIWhileActive>();
    auto* frame = Frame(root, {500, 560}, title);
    panel->popup = frame;
    Button<Panel>("ButtonClose", "X", frame, {220, 250}, {56, 56}, kRed, panel, [](Panel& p) { p.Close(); });
    return root;
}

GameObject* BuildResourceMissingSingle(GameObject* parent) {
    auto* root = PopupRoot("ResourceMissingSingle", parent);
    auto* popup = root->AddComponent<ResourceMissingSingle>();
    auto* frame = Frame(root, {460, 460}, "");
    popup->popup = frame;
    // The frame was made with an empty title; its text is now the popup's to write, once it knows
    // which item is short.
    popup->textTitle = frame->FindChild("Title")->GetComponent<engine::Text>();
    popup->icon = BoxImage("Icon", frame, {0, 70}, {96, 96}, Color::white());
    popup->textAmount = Caption("TextAmount", frame, {0, 0}, 26, "", {200, 40});
    popup->textDescription = Caption("TextDescription", frame, {0, -50}, 20, "", {420, 50});
    auto* buy = Button<ResourceMissingSingle>("ButtonBuy", "", frame, {0, -140}, {200, 64}, kGreen, popup,
                                              [](ResourceMissingSingle& p) { p.OnClickBuy(); });
    // The price has no text of its own: it is the buy button's caption, which exists although it
    // was built empty because the default look keeps empty captions.
    popup->textPrice = buy->FindChild("Caption")->GetComponent<engine::Text>();
    Button<ResourceMissingSingle>("ButtonFind", "Find", frame, {0, -210}, {140, 44}, kFrameEdge, popup,
                                  [](ResourceMissingSingle& p) { p.OnClickFind(); });
    Button<ResourceMissingSingle>("ButtonClose", "X", frame, {200, 200}, {56, 56}, kRed, popup,
                                  [](ResourceMissingSingle& p) { p.OnClickClose(); });
    return root;
}

GameObject* BuildResourceMissingMultiple(GameObject* parent) {
    auto* root = PopupRoot("ResourceMissingMultiple", parent);
    auto* popup = root->AddComponent<ResourceMissingMultiple>();
    auto* frame = Frame(root, {500, 520}, "Missing items");
    popup->popup = frame;
    // A fixed number of cells is built up front and handed to the popup in order from left to
    // right, at -165, -55, 55 and 165. The popup holds the cells and has no template to make more.
    for (int i = 0; i < RESOURCE_MISSING_ROWS; ++i) {
        auto* rowObject = Box("Row", frame, {-165.0f + 110.0f * static_cast<float>(i), 60}, {100, 150},
                              Color(0.87f, 0.8f, 0.64f, 1));
        // Each cell has its own component, and its find button taps through to that one, so the
        // popup needn't work out which cell was tapped.
        auto* row = rowObject->AddComponent<ResourceMissingElement>();
        row->icon = BoxImage("Icon", rowObject, {0, 30}, {64, 64}, Color::white());
        row->textAmount = Caption("TextAmount", rowObject, {0, -20}, 22, "", {90, 30});
        row->btnFind =
            Button<ResourceMissingElement>("ButtonFind", "Find", rowObject, {0, -55}, {84, 32}, kFrameEdge,
                                           row, [](ResourceMissingElement& r) { r.OnClickFind(); });
        popup->elements.emplace_back(row);
    }
    auto* buy = Button<ResourceMissingMultiple>("ButtonBuy", "", frame, {0, -150}, {200, 64}, kGreen, popup,
                                                [](ResourceMissingMultiple& p) { p.OnClickBuy(); });
    // The same arrangement as in the single popup: the buy button's empty caption becomes the text
    // for the price in gems.
    popup->textGem = buy->FindChild("Caption")->GetComponent<engine::Text>();
    popup->passiveTutTemplate = "PassiveTutBuild";
    Button<ResourceMissingMultiple>("ButtonClose", "X", frame, {220, 230}, {56, 56}, kRed, popup,
                                    [](ResourceMissingMultiple& p) { p.OnClickClose(); });
    return root;
}

// A delivery row of an upgrade panel: the item, its quantity, the use and gem buttons, the find button
// and the tick of a delivered row.
template <class Row> Row* RequirementRowIn(GameObject* frame, int index) {
    // The rows go downwards from 90 in steps of 120: 90, -30 and -150 for the first three. At 110
    // high they leave 10 between them. Both upgrade panels use this spacing, so a change here
    // moves the rows in both.
    auto* rowObject = Box("Row", frame, {0, 90.0f - 120.0f * static_cast<float>(index)}, {440, 110},
                          Color(0.87f, 0.8f, 0.64f, 1));
    auto* row = rowObject->AddComponent<Row>();
    // The row knows its place in the list, since its buttons call the row itself and not the
    // panel.
    row->elementIndex = index;
    row->icon = BoxImage("Icon", rowObject, {-178, 0}, {72, 72}, Color::white());
    row->textName = Caption("TextName", rowObject, {-60, 22}, 22, "", {156, 30});
    row->textQuantity = Caption("TextQuantity", rowObject, {-60, -22}, 22, "", {156, 30});
    row->btnUse = Button<Row>("ButtonUse", "Use", rowObject, {80, 0}, {100, 56}, kGreen, row,
                              [](Row& r) { r.OnClickUse(); });
    // The gem button lies exactly on the use button, and the tick below shares their centre. They
    // are alternatives, and the row is given all three so it can show the one that applies.
    GameObject* gem = Button<Row>("ButtonUseGem", "", rowObject, {80, 0}, {100, 56},
                                  Color(0.6f, 0.35f, 0.85f, 1), row, [](Row& r) { r.OnClickUseGem(); });
    row->btnUseGem = gem;
    row->textGem = gem->FindChild("Caption")->GetComponent<engine::Text>();
    Button<Row>("ButtonFind", "Find", rowObject, {178, 0}, {72, 44}, kFrameEdge, row,
                [](Row& r) { r.OnClickFindSource(); });
    auto* tick = Box("TickComplete", rowObject, {80, 0}, {56, 56}, kGreen);
    // When the tick's picture is missing, the green box gets a written mark; with the picture, no
    // text is made, so nothing covers it.
    if (!Style(tick, "UI/tick.png")) Caption("Mark", tick, {0, 0}, 28, "OK", {56, 56}, Color::white());
    // A row starts as not delivered.
    tick->SetActive(false);
    row->tickComplete = tick;
    return row;
}

GameObject* BuildUpgradeBridge(GameObject* parent) {
    auto* root = PopupRoot("UpgradeBridgeUI", parent);
    auto* panel = root->AddComponent<UpgradeBridgeUI>();
    auto* frame = Frame(root, {520, 600}, "");
    panel->popup = frame;
    // The bridge's name goes into the frame's own title, which was left empty for it.
    panel->textBridgeName = frame->FindChild("Title")->GetComponent<engine::Text>();
    panel->icon = BoxImage("Icon", frame, {-190, 200}, {80, 80}, Color::white());
    panel->textDescription = Caption("TextDescription", frame, {40, 190}, 20, "", {340, 50});
    // The number of rows comes from the panel's class, so the panel and its layout can't disagree
    // on it. The cast is for the row builder, which takes a signed index.
    for (int i = 0; i < static_cast<int>(UpgradeBridgeUI::FULL_ROWS); ++i)
        panel->elements.emplace_back(RequirementRowIn<UpgradeBridgeElement>(frame, i));
    Button<UpgradeBridgeUI>("ButtonClose", "X", frame, {230, 270}, {56, 56}, kRed, panel,
                            [](UpgradeBridgeUI& p) { p.OnClickClose(); });
    return root;
}

// The move bar: a strip above the HUD's bottom bar, no backdrop, so the island stays under the finger.
GameObject* BuildMoveObjectBar(GameObject* parent) {
    auto* root = UiObject("MoveObjectUI", parent);
    auto& rect = engine::RectTransform::Of(root);
    // Hung from the middle of the screen's lower edge. The bar's centre is 180 up, so at 100 high
    // it lies between 130 and 230, while the HUD's bottom panel is 110 high.
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetSizeDelta({360, 100});
    rect.SetAnchoredPosition({0, 180});
    auto* bar = root->AddComponent<MoveObjectUI>();
    // The helper takes the method to call as a member pointer. It captures its surroundings by
    // reference, which is fine as it runs only inside this builder; the tap listener outlives the
    // builder and so copies the pointer.
    auto button = [&](const char* name, const char* caption, float x, Color colour,
                      void (MoveObjectUI::*fn)()) {
        auto* go = Button<MoveObjectUI>(name, caption, root, {x, 0}, {96, 80}, colour, bar,
                                        [fn](MoveObjectUI& b) { (b.*fn)(); });
        // The three buttons start hidden, so an opened bar shows nothing until the component turns
        // on the ones the moved object allows.
        go->SetActive(false);
        auto* control = go->GetComponent<engine::Button>();
        // Naming the box as target graphic gives these buttons a visible press, which the default
        // look leaves out.
        control->targetGraphic = go->GetComponent<engine::Image>();
        return control;
    };
    bar->buttonNo = button("No", "No", -120, kRed, &MoveObjectUI::No);
    bar->buttonFlip = button("Flip", "Flip", 0, kFrameEdge, &MoveObjectUI::Flip);
    bar->buttonYes = button("Yes", "Yes", 120, kGreen, &MoveObjectUI::Yes);
    return root;
}

GameObject* BuildUpgradeHouse(GameObject* parent) {
    auto* root = PopupRoot("UpgradeHouseUI", parent);
    auto* panel = root->AddComponent<UpgradeHouseUI>();
    auto* frame = Frame(root, {520, 760}, "");
    panel->popup = frame;
    panel->textHouseName = frame->FindChild("Title")->GetComponent<engine::Text>();
    panel->icon = BoxImage("Icon", frame, {-175, 250}, {120, 120}, Color::white());
    panel->textLevel = Caption("TextLevel", frame, {60, 290}, 24, "", {300, 36});
    panel->textDescription = Caption("TextDescription", frame, {70, 240}, 20, "", {340, 60});
    // The stat line has two forms at the same height, 190: one text alone, or the current value,
    // an arrow and the next value. The panel holds all four pieces so it can show one form and
    // hide the other.
    panel->textStatSolo = Caption("TextStatSolo", frame, {70, 190}, 22, "", {340, 36});
    panel->textStatCurrent = Caption("TextStatCurrent", frame, {0, 190}, 22, "", {120, 36});
    panel->textStatNext = Caption("TextStatNext", frame, {160, 190}, 22, "", {120, 36});
    // The arrow is only a ">" text; the panel keeps its object, not the text, since there is
    // nothing to write in it and it is just shown or hidden.
    panel->arrowIcon = Caption("ArrowIcon", frame, {80, 190}, 22, ">", {40, 36})->gameObject();
    for (int i = 0; i < static_cast<int>(UpgradeHouseUI::ROWS); ++i) {
        auto* row = RequirementRowIn<UpgradeHouseElement>(frame, i);
        // The shared row builder makes the find button without storing it. This row class has a
        // field for it, so the button is fetched by the name the builder gave it.
        row->btnSearch = row->gameObject()->FindChild("ButtonFind");
        panel->elements.emplace_back(row);
    }
    // This message lies in the area of the rows, so it is built hidden; it stands for them when
    // there is no further level to deliver for.
    auto* complete = Caption("CompletePanel", frame, {0, -20}, 26, "Highest level", {400, 60});
    complete->gameObject()->SetActive(false);
    panel->completePanel = complete->gameObject();
    auto* upgrade = Button<UpgradeHouseUI>("ButtonUpgrade", "Upgrade", frame, {120, -300}, {180, 64}, kGreen,
                                           panel, [](UpgradeHouseUI& p) { p.OnClickUpgrade(); });
    // The fields of the two lower buttons hold the button component and not the object, so the
    // panel can also change how the button behaves, not just whether it shows.
    panel->btnUpgrade = upgrade->GetComponent<engine::Button>();
    auto* activate =
        Button<UpgradeHouseUI>("ButtonActivate", "Open", frame, {-120, -300}, {180, 64}, kFrameEdge, panel,
                               [](UpgradeHouseUI& p) { p.OnClickActivate(); });
    panel->btnActivate = activate->GetComponent<engine::Button>();
    panel->btnActivate.Get()->targetGraphic = activate->GetComponent<engine::Image>();
    panel->passiveTutTemplate = "PassiveTutBuild";
    // The arrows to the neighbouring houses stand at the frame's edges: centred at 238 and 36
    // wide, they end at 256, just inside the frame's half width of 260.
    Button<UpgradeHouseUI>("ButtonPrevious", "<", frame, {-238, 0}, {36, 80}, kFrameEdge, panel,
                           [](UpgradeHouseUI& p) { p.OnClickGoToPreviousHouse(); });
    Button<UpgradeHouseUI>("ButtonNext", ">", frame, {238, 0}, {36, 80}, kFrameEdge, panel,
                           [](UpgradeHouseUI& p) { p.OnClickGoToNextHouse(); });
    Button<UpgradeHouseUI>("ButtonClose", "X", frame, {230, 350}, {56, 56}, kRed, panel,
                           [](UpgradeHouseUI& p) { p.OnClickClose(); });
    return root;
}

// The island list: a horizontal list of cards, each with the arrow that points at it.
GameObject* BuildMapPopup(GameObject* parent) {
    auto* root = PopupRoot("MapPopup", parent);
    auto* popup = root->AddComponent<MapPopup>();
    auto* frame = Frame(root, {520, 380}, GameUtils::GetTranslateText("Islands"));
    popup->popup = frame;
    auto* view = Box("ScrollView", frame, {0, -30}, {480, 250}, Color(0, 0, 0, 0.08f));
    // The mask hides the cards outside the view; 480 wide, it shows about three of the ten at
    // once.
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // Only the vertical way is switched off, so the list moves sideways, and the clamped movement
    // stops it at the first and the last card.
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    auto* content = UiObject("Content", view);
    auto& contentRect = engine::RectTransform::Of(content);
    // The content is held by the middle of its left edge, both by anchor and by pivot. At position
    // 0 the first card is therefore in view, and the list is scrolled by moving the content to the
    // left.
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({ISLAND_CARD_STEP * ISLAND_CARDS, 250});
    contentRect.SetAnchoredPosition({0, 0});
    scroll->content = &contentRect;
    popup->scrollView = scroll;
    // Counting starts at 1 because the loop's number is the island's id itself, stored in the card
    // as mapId; the card's place uses id - 1.
    for (int id = 1; id <= ISLAND_CARDS; ++id) {
        const std::string name = "Island" + std::to_string(id);
        // The 5 centres a 140 wide card in its step of 150: island 1 begins at 5, island 2 at 155,
        // and island 10 at 1355, ending at 1495 of 1500.
        auto* card = Box(name.c_str(), content, {ISLAND_CARD_STEP * static_cast<float>(id - 1) + 5, -10},
                         {140, 200}, kFrame, "UI/cell.png");
        auto& cardRect = engine::RectTransform::Of(card);
        // Set to the same left middle point as the content, so the x given above is the distance
        // from the content's left edge to the card's left edge.
        cardRect.SetAnchors({0, 0.5f}, {0, 0.5f});
        cardRect.SetPivot({0, 0.5f});
        card->AddComponent<engine::CanvasGroup>();
        auto* element = card->AddComponent<MapElement>();
        element->mapId = id;
        element->bg = card->GetComponent<engine::Image>();
        // The Go button comes first among the card's buttons.
        Button<MapElement>("ButtonGo", GameUtils::GetTranslateText("Go").c_str(), card, {0, -72}, {110, 44},
                           kGreen, element, [](MapElement& e) { e.OnClickGo(); });
        auto* picture = Box("Icon", card, {0, 30}, {110, 90}, Color(0.55f, 0.8f, 0.6f, 1));
        picture->GetComponent<engine::Image>()->raycastTarget = false;
        element->icon = picture->GetComponent<engine::Image>();
        element->textName = Caption("Name", card, {0, 82}, 20, "", {130, 30});
        auto* unlock = Caption("TextUnlock", card, {0, -28}, 15, "", {130, 56});
        // The unlock text may be a long sentence in a small box, so it may shrink from 15 to 10.
        unlock->resizeTextForBestFit = true;
        unlock->resizeTextMinSize = 10;
        unlock->resizeTextMaxSize = 15;
        element->textUnlock = unlock;
        auto* time = Caption("TextTime", card, {0, 30}, 16, "", {130, 28}, Color::white());
        time->gameObject()->SetActive(false);
        element->textTime = time;
        // The box lies over the Go button at the same place and a little wider, 120 against 110,
        // so when it is shown it covers the button fully. It also takes touches, so the covered
        // button gets none.
        auto* here = Box("HerePanel", card, {0, -72}, {120, 44}, Color(0.95f, 0.8f, 0.3f, 1));
        Caption("Caption", here, {0, 0}, 16, GameUtils::GetTranslateText("Here"), {116, 40});
        here->SetActive(false);
        element->herePanel = here;
        auto* dot = Box("NotiHiddenQuest", card, {58, 88}, {22, 22}, kRed);
        dot->GetComponent<engine::Image>()->raycastTarget = false;
        dot->SetActive(false);
        element->notiHiddenQuest = dot;
        // The pointing arrow belongs to the card, not to the popup, so it scrolls along with the
        // island it points at.
        auto* arrow = Box("Arrow", card, {0, 118}, {40, 40}, Color(1, 0.85f, 0.2f, 1), "UI/hand.png");
        arrow->SetActive(false);
        element->arrow = arrow;
        popup->elements.emplace_back(element);
    }
    Button<MapPopup>("ButtonClose", "X", frame, {230, 160}, {56, 56}, kRed, popup,
                     [](MapPopup& p) { p.OnClickClose(); });
    return root;
}

// The island-complete popup: a row of reward slots, the time the island took and the claim button.
GameObject* BuildMapCompletePanel(GameObject* parent) {
    auto* root = PopupRoot("MapCompletePanel", parent);
    auto* panel = root->AddComponent<MapCompletePanel>();
    auto* frame = Frame(root, {480, 460}, GameUtils::GetTranslateText("Island complete"));
    // The popup is preloaded with the island, long before it is needed. At scale 0 the frame shows
    // nothing, and its first opening grows from there.
    frame->transform().SetLocalScale(0);
    panel->popup = frame;
    auto* time = Caption("TextTimeComplete", frame, {0, 110}, 22, "", {420, 60});
    time->resizeTextForBestFit = true;
    time->resizeTextMinSize = 14;
    time->resizeTextMaxSize = 22;
    panel->textTimeComplete = time;
    // Three slots at -130, 0 and 130, each 110 wide. An island with more rewards than this needs
    // more slots here.
    constexpr int SLOTS = 3;
    for (int j = 0; j < SLOTS; ++j) {
        const std::string name = "Reward" + std::to_string(j);
        auto* group = Box(name.c_str(), frame, {-130.0f + 130.0f * static_cast<float>(j), -10}, {110, 120},
                          kFrameEdge, "UI/cell.png");
        auto* icon = Box("Icon", group, {0, 12}, {72, 72}, Color::white());
        icon->GetComponent<engine::Image>()->raycastTarget = false;
        // The icons, the quantities and the groups are filled in the same pass, so index j means
        // the same slot in all three lists. An element added to one needs its partner in the
        // others.
        panel->iconsReward.emplace_back(icon->GetComponent<engine::Image>());
        panel->textsQuantity.emplace_back(Caption("Quantity", group, {0, -42}, 20, "", {100, 30}));
        // The slots start hidden, so a slot with no reward leaves no empty box behind.
        group->SetActive(false);
        panel->rewardGroups.emplace_back(group);
    }
    Button<MapCompletePanel>("ButtonClaim", GameUtils::GetTranslateText("Claim").c_str(), frame, {0, -160},
                             {200, 64}, kGreen, panel, [](MapCompletePanel& p) { p.OnClickClaim(); });
    return root;
}

// Declared ahead because the shop panel below shows its gem count with the same piece as the HUD,
// whose builder stands further down.
GameObject* Counter(const char* name, GameObject* bar, Vector2 position, Color colour, const char* mark,
                    const char* style);

// The gem packs of the shop, two rows of three: each button sells its pack through its CustomPack and its
// purchase button, and shows the gems it brings over the store's price.
void ShopPackButtons(GameObject* frame) {
    const auto* packs = ManagerContainer::FindManager<IAPPackController>();
    for (int i = 0; i < 6; ++i) {
        const std::string name = "shop_gem_" + std::to_string(i + 1);
        // The packs are looked up by name, "shop_gem_1" to "shop_gem_6". With no controller or no
        // such pack the button is left out. The others keep their places, since a place depends on
        // i and not on how many were built.
        const Pack* pack = packs != nullptr ? packs->GetPackByName(name) : nullptr;
        if (pack == nullptr) continue;
        // Stays empty when the pack brings no gems; the button is then built with an empty amount
        // and is still for sale.
        std::string gems;
        // The items and their amounts are two lists matched by index. The loop stops at the end of
        // the shorter one, so no index reaches past either list.
        for (std::size_t k = 0; k < pack->items.size() && k < pack->amounts.size(); ++k)
            if (pack->items[k] == "ss_001") gems = std::to_string(pack->amounts[k]);
        // The remainder gives the column and the quotient the row: i = 4 is column 1 of row 1, so
        // it stands at 0, -120.
        const engine::Vector2 at{-140.0f + 140.0f * static_cast<float>(i % 3),
                                 40.0f - 160.0f * static_cast<float>(i / 3)};
        auto* box = Box(name.c_str(), frame, at, {124, 124}, Color(0.3f, 0.6f, 0.95f, 1),
                        ButtonStyle(Color(0.3f, 0.6f, 0.95f, 1)));
        auto* button = box->AddComponent<engine::Button>();
        button->targetGraphic = box->GetComponent<engine::Image>();
        auto* gem = Box("IconGem", box, {-38, 26}, {34, 34}, Color(0.6f, 0.35f, 0.85f, 1), "UI/hud_gem.png",
                        Touch::PassesThrough);
        // The gem, the price box and the texts all let touches through, so the whole pack is one
        // tap area that belongs to the button on the outer box.
        gem->GetComponent<engine::Image>()->raycastTarget = false;
        FitCaption("TextGem", box, {16, 26}, 24, gems, {72, 40}, Color::white());
        auto* price =
            Box("Price", box, {0, -32}, {108, 40}, kGreen, ButtonStyle(kGreen), Touch::PassesThrough);
        price->GetComponent<engine::Image>()->raycastTarget = false;
        auto* iap = box->AddComponent<ZelIAPButton>();
        // The price is left blank here and handed to the purchase button, since it comes from the
        // store and not from the pack.
        iap->priceText = FitCaption("TextPrice", price, {0, 0}, 24, "", {100, 36}, Color::white());
        auto* sells = box->AddComponent<CustomPack>();
        // The two fields are set before SetupPack gets the name, so the pack already has its
        // purchase button and knows it is in the shop when it is set up.
        sells->isPackShopPanel = true;
        sells->iapButton = iap;
        sells->SetupPack(name);
    }
}

GameObject* BuildShopPanel(GameObject* parent) {
    auto* root = PopupRoot("ShopPanel", parent);
    // Opened from the remove-ads offer while the popup layer is faded out: it keeps its own alpha.
    root->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    OverPopups(root);
    auto* panel = root->AddComponent<ShopPanel>();
    auto* frame = Frame(root, {480, 560}, GameUtils::GetTranslateText("Shop"));
    panel->popup = frame;
    auto* gem = Counter("GemIcon", frame, {-60, 180}, Color(0.6f, 0.35f, 0.85f, 1), "Gem", "UI/hud_gem.png");
    panel->gemIcon = gem;
    panel->textGem = FitCaption("TextGem", frame, {14, 180}, 28, "0", {92, 44});
    // The pack buttons are read from the pack controller while the panel is built, so the
    // controller has to hold its packs by the time the shop is first made.
    ShopPackButtons(frame);
    Button<ShopPanel>("ButtonClose", "X", frame, {210, 250}, {56, 56}, kRed, panel,
                      [](ShopPanel& p) { p.OnClickClose(); });
    return root;
}

GameObject* BuildLoginPanel(GameObject* parent) {
    auto* root = PopupRoot("LoginPanel", parent);
    auto* panel = root->AddComponent<LoginPanel>();
    auto* frame = Frame(root, {440, 380}, GameUtils::GetTranslateText("Sign in"));
    panel->popup = frame;
    // One button per provider; Apple's stays hidden (the popup hides it at every opening).
    Button<LoginPanel>("ButtonSignInFB", GameUtils::GetTranslateText("Facebook"), frame, {0, 20}, {300, 64},
                       Color(0.23f, 0.35f, 0.6f, 1), panel, [](LoginPanel& p) { p.OnClickSignInFB(); });
    // The Google and Apple buttons are stored in the panel so it can show or hide them; the
    // Facebook button needs no field, as the panel has only its tap.
    panel->btnSignInGG =
        Button<LoginPanel>("ButtonSignInGG", GameUtils::GetTranslateText("Google"), frame, {0, -70},
                           {300, 64}, kGreen, panel, [](LoginPanel& p) { p.OnClickSignInGG(); });
    auto* apple =
        Button<LoginPanel>("ButtonSignInApple", GameUtils::GetTranslateText("Apple"), frame, {0, -150},
                           {300, 64}, kFrameEdge, panel, [](LoginPanel& p) { p.OnClickSignInApple(); });
    apple->SetActive(false);
    panel->btnSignInApple = apple;
    Button<LoginPanel>("ButtonClose", "X", frame, {190, 160}, {56, 56}, kRed, panel,
                       [](LoginPanel& p) { p.OnClickClose(); });
    return root;
}

GameObject* BuildUnlockItemElement(GameObject* parent) {
    auto* row =
        Box("UnlockItemElement", parent, {0, 0}, {140, 150}, Color(0.87f, 0.8f, 0.64f, 1), "UI/cell.png");
    auto* element = row->AddComponent<UnlockItemElement>();
    // The picture and the name are the two parts the level-up popup's entry needs to fill; the
    // long names shrink from 18 to 10.
    element->imageItem = BoxImage("Icon", row, {0, 18}, {88, 88}, Color::white());
    auto* name = Caption("TextName", row, {0, -52}, 18, "", {124, 40});
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 10;
    name->resizeTextMaxSize = 18;
    element->textName = name;
    return row;
}

// The popup is preloaded with the island so that it hears the first level-up. It has no close
// button: the line at the bottom only tells the player to tap.
GameObject* BuildLevelup(GameObject* parent) {
    auto* root = PopupRoot("LevelupUI", parent);
    auto* popup = root->AddComponent<LevelupUI>();
    auto* frame = Frame(root, {500, 600}, GameUtils::GetTranslateText("Level up!"));
    // Opened from the scale a previous close left: the first opening grows from nothing too.
    frame->transform().SetLocalScale(0);
    popup->popup = frame;
    popup->textLevel = Caption("TextLevel", frame, {0, 170}, 64, "", {200, 90});
    Caption("Unlocked", frame, {0, 100}, 22, GameUtils::GetTranslateText("New unlocks"), {420, 34});
    auto* holder = UiObject("UnlockPanel", frame);
    // The width is exact: three cells of 130 and two gaps of 14 make 418. Two rows with their gap
    // take 310 of the 320 in height, so up to six unlocks fit.
    engine::RectTransform::Of(holder).SetSizeDelta({418, 320});
    engine::RectTransform::Of(holder).SetAnchoredPosition({0, -80});
    auto* grid = holder->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {130, 150};
    grid->spacing = {14, 10};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    popup->unlockPanel = holder;
    // The popup makes one such element for each unlock from the template registered by this file,
    // so the holder starts empty.
    popup->unlockItemElementTemplate = ObjectTemplate{"UnlockItemElement"};
    Caption("TapToClose", frame, {0, -275}, 18, GameUtils::GetTranslateText("Tap to continue"), {420, 28});
    return root;
}

// The HUD: counters on the top bar, buttons on the bottom bar; every icon is a target of flying icons.
GameObject* Counter(const char* name, GameObject* bar, Vector2 position, Color colour, const char* mark,
                    const char* style) {
    auto* go = Box(name, bar, position, {64, 64}, colour);
    // The written mark is for the case without a picture. The box is the landing point of flying
    // icons either way, so callers keep the object and don't care which of the two it shows.
    if (!Style(go, style)) Caption("Mark", go, {0, 0}, 24, mark, {64, 64}, Color::white());
    return go;
}

// A HUD button's drawn face replaces its coloured box and caption.
// The crafting panel: up to eight tool cards in two rows, the detail card in the middle (also the drop zone
// "center"), the row of three queue slots (the drop zone "slotCraftZone"), and the bottom bar with the ad
// reduction, the clocks and the building's upgrade button.
constexpr int CRAFTING_CARDS = 8;
// Each id here gives one entry in the clock list, with its own use and find buttons; the id is all
// that the entry is told about its item.
constexpr const char* CRAFTING_CLOCKS[] = {"t_13"};

// The pieces are laid from back to front: the frame, the cards, the detail, the queue, the bottom
// bar, the clock list and last the dragged picture. The later ones cover the earlier, and the
// clock list and the dragged picture depend on it.
GameObject* BuildCrafting(GameObject* parent) {
    auto* root = PopupRoot("CraftingUI", parent);
    auto* panel = root->AddComponent<CraftingUI>();
    root->AddComponent<ReduceUIWhileActive>();
    auto* frame = Frame(root, {520, 800}, "Crafting");
    panel->popup = frame;
    Button<CraftingUI>("ButtonClose", "X", frame, {230, 370}, {56, 56}, kRed, panel,
                       [](CraftingUI& p) { p.Close(); });
    panel->btnPrevious = Button<CraftingUI>("ButtonPrevious", "<", frame, {-245, 0}, {36, 80}, kFrameEdge,
                                            panel, [](CraftingUI& p) { p.OnClickGoToPreviousHouse(); });
    panel->btnNext = Button<CraftingUI>("ButtonNext", ">", frame, {245, 0}, {36, 80}, kFrameEdge, panel,
                                        [](CraftingUI& p) { p.OnClickGoToNextHouse(); });
    // Four cards to a row: card 5 is column 1 of row 1, so it stands at -180 + 120 = -60 and 275 -
    // 115 = 160.
    for (int i = 0; i < CRAFTING_CARDS; ++i) {
        const Vector2 at{-180.0f + 120.0f * static_cast<float>(i % 4),
                         275.0f - 115.0f * static_cast<float>(i / 4)};
        auto* go =
            Box(("Tool_" + std::to_string(i)).c_str(), frame, at, {100, 100}, Color(0.87f, 0.8f, 0.64f, 1));
        auto* card = go->AddComponent<ToolUI>();
        // The mark is 112 across on a card of 100, so 6 of it show on each side as a border. It
        // lets touches through, so a selected card can still be tapped and dragged.
        auto* select = Box("Select", go, {0, 0}, {112, 112}, Color(1, 0.85f, 0.2f, 0.6f));
        select->GetComponent<engine::Image>()->raycastTarget = false;
        select->SetActive(false);
        card->select = select;
        card->icon = BoxImage("Icon", go, {0, 8}, {68, 68}, Color::white());
        card->icon.Get()->raycastTarget = false;
        card->countText = Caption("Count", go, {0, -38}, 20, "", {100, 26});
        // The tap goes to the card's own component, so the panel needn't know which of the eight
        // was touched.
        engine::WeakRef<ToolUI> weak(card);
        go->AddComponent<engine::Button>()->onClick.AddListener(
            [weak] {
                if (ToolUI* c = weak.Get()) c->OnClick();
            },
            card->Lifetime());
        panel->toolElements.emplace_back(card);
    }
    // The detail card.
    auto* detailBox = Box("ToolDetails", frame, {0, 10}, {440, 170}, Color(0.93f, 0.86f, 0.7f, 1));
    // The zone is the outer box, not the detail inside it. The detail starts hidden while the box
    // stays, so a card can be dropped here before any tool is selected.
    panel->center = detailBox;
    // A separate object of the same size holds the texts and the materials, so hiding it empties
    // the box without removing the box's background.
    auto* detailGo = UiObject("Detail", detailBox);
    engine::RectTransform::Of(detailGo).SetSizeDelta({440, 170});
    auto* detail = detailGo->AddComponent<ToolDetails>();
    detail->bg = detailBox;
    detail->nameText = Caption("Name", detailGo, {-60, 65}, 26, "", {300, 36});
    detail->timeText = Caption("Time", detailGo, {150, 65}, 22, "", {120, 36});
    detail->energyIcon =
        Box("EnergyIcon", detailGo, {120, 25}, {28, 28}, Color(1, 0.8f, 0.1f, 1), "UI/energy.png");
    detail->energyText = Caption("Energy", detailGo, {170, 25}, 22, "", {70, 30});
    // The material rows stand at -145, 0 and 145 and are as many as ToolDetails has places. They
    // start hidden, so a tool with fewer materials shows no empty ones.
    for (std::size_t i = 0; i < ToolDetails::ROWS; ++i) {
        auto* rowGo = UiObject(("Material_" + std::to_string(i)).c_str(), detailGo);
        auto& rt = engine::RectTransform::Of(rowGo);
        rt.SetSizeDelta({130, 110});
        rt.SetAnchoredPosition({-145.0f + 145.0f * static_cast<float>(i), -30});
        auto* row = rowGo->AddComponent<MaterialUI>();
        row->icon = BoxImage("Icon", rowGo, {0, 20}, {52, 52}, Color::white());
        row->countText = Caption("Count", rowGo, {0, -18}, 20, "", {130, 26});
        Button<MaterialUI>("ButtonFind", "Find", rowGo, {0, -46}, {80, 28}, kFrameEdge, row,
                           [](MaterialUI& m) { m.Find(); });
        rowGo->SetActive(false);
        // Stored by index and not appended: the detail holds a fixed array whose order is the
        // rows' order from left to right.
        detail->materialUI[i] = row;
    }
    detailGo->SetActive(false);
    panel->toolDetail = detail;
    // The queue.
    auto* zone = Box("SlotCraftZone", frame, {0, -180}, {480, 180}, Color(0.8f, 0.7f, 0.5f, 1));
    panel->slotCraftZone = zone;
    // The row rises into place from 300 below: its resting local position is the origin of its anchor.
    auto* anchor = UiObject("SlotRow", frame);
    engine::RectTransform::Of(anchor).SetSizeDelta({480, 180});
    engine::RectTransform::Of(anchor).SetAnchoredPosition({0, -180});
    // The slots hang on a second object inside the anchor. The anchor carries the offset of -180
    // and the holder rests at zero, so the rising motion can work with plain local positions.
    auto* holder = UiObject("SlotCraftingHolder", anchor);
    engine::RectTransform::Of(holder).SetSizeDelta({480, 180});
    panel->slotCraftingHolder = holder;
    for (std::size_t i = 0; i < CraftingUI::SLOTS; ++i) {
        auto* go =
            Box(("Slot_" + std::to_string(i)).c_str(), holder, {-155.0f + 155.0f * static_cast<float>(i), 0},
                {145, 170}, Color(0.96f, 0.91f, 0.78f, 1));
        // A slot's background and icon let touches through, so a card dropped on a slot is still
        // seen as dropped on the zone behind it; only the slot's buttons answer taps.
        go->GetComponent<engine::Image>()->raycastTarget = false;
        auto* view = go->AddComponent<SlotCrafting>();
        view->icon = BoxImage("Icon", go, {0, 35}, {72, 72}, Color::white());
        view->icon.Get()->raycastTarget = false;
        view->textTime = Caption("Time", go, {0, -15}, 20, "", {140, 28});
        auto* ready = Box("ReadyIcon", go, {50, 65}, {32, 32}, kGreen);
        ready->GetComponent<engine::Image>()->raycastTarget = false;
        view->readyIcon = ready;
        // The text hangs on the ready mark and is offset down from it, so showing or hiding the
        // mark does the same for the text.
        view->textReady = Caption("Ready", ready, {0, -95}, 22, "", {140, 28});
        auto* complete = Button<SlotCrafting>("ButtonComplete", "", go, {0, -60}, {120, 44}, kGreen, view,
                                              [](SlotCrafting& s) { s.OnClickComplete(); });
        view->btnComplete = complete;
        // The button was built with an empty caption; its text is where the price of finishing at
        // once is written.
        view->textPriceComplete = complete->FindChild("Caption")->GetComponent<engine::Text>();
        auto* gem = Box("IconGem", complete, {-42, 0}, {26, 26}, Color(0.4f, 0.8f, 1, 1), "UI/gem.png");
        gem->GetComponent<engine::Image>()->raycastTarget = false;
        view->iconGem = gem;
        // Cancel lies on the same place as Complete and has the same size, so the slot shows one
        // of them at a time; the later one would cover the other.
        view->btnCancel = Button<SlotCrafting>("ButtonCancel", "Cancel", go, {0, -60}, {120, 44}, kRed, view,
                                               [](SlotCrafting& s) { s.OnClickCancel(); });
        // Called only after the slot's fields are all filled, as it works on the pieces just
        // stored. A slot starts out empty.
        view->Hide();
        panel->slot[i] = view;
    }
    // The bottom bar.
    auto* reduce = Button<CraftingUI>("ButtonReduceTime", "", frame, {-120, -330}, {200, 60}, kGreen, panel,
                                      [](CraftingUI& p) { p.OnClickReduceTime(); });
    panel->btnReduceTime = reduce;
    // The caption's text is stored apart from the button, since the reduction it announces is
    // written later; the button itself stays hidden until the panel offers it.
    panel->textReduceTime = reduce->FindChild("Caption")->GetComponent<engine::Text>();
    reduce->SetActive(false);
    panel->btnClock = Button<CraftingUI>("ButtonClock", "Clocks", frame, {40, -330}, {100, 60}, kFrameEdge,
                                         panel, [](CraftingUI& p) { p.OnClickShowClockUI(); });
    panel->btnClock.Get()->SetActive(false);
    auto* upgradeGo = Box("ButtonUpgrade", frame, {175, -330}, {140, 60}, kGreen, ButtonStyle(kGreen));
    auto* upgrade = upgradeGo->AddComponent<UpgradeButton>();
    // Names the hand that shows the player where to build, as the storage's upgrade button does.
    upgrade->passiveTutTemplate = "PassiveTutBuild";
    upgrade->button = upgradeGo->AddComponent<engine::Button>();
    upgrade->text = Caption("Caption", upgradeGo, {0, 0}, 22, "Upgrade", {130, 56}, Color::white());
    // The caption is replaced by the component and may be longer than "Upgrade", so it can shrink
    // from 22 to 12.
    upgrade->text.Get()->resizeTextForBestFit = true;
    upgrade->text.Get()->resizeTextMinSize = 12;
    upgrade->text.Get()->resizeTextMaxSize = 22;
    engine::WeakRef<UpgradeButton> weakUpgrade(upgrade);
    upgrade->button.Get()->onClick.AddListener(
        [weakUpgrade] {
            if (UpgradeButton* u = weakUpgrade.Get()) u->OnClickUpgrade();
        },
        upgrade->Lifetime());
    panel->btnUpgrade = upgrade;
    // The clock list, over the bottom bar.
    auto* clocks = Box("TimeClockUI", frame, {0, -230}, {400, 110}, kFrame);
    clocks->AddComponent<TimeClockUI>();
    // One entry is built for each id in CRAFTING_CLOCKS, and the panel keeps them in the same
    // order.
    for (const char* id : CRAFTING_CLOCKS) {
        auto* go = UiObject(("Clock_" + std::string(id)).c_str(), clocks);
        engine::RectTransform::Of(go).SetSizeDelta({380, 100});
        auto* clock = go->AddComponent<TimeClockElement>();
        clock->id = id;
        clock->textName = Caption("Name", go, {-100, 25}, 22, "", {170, 30});
        clock->textInfo = Caption("Info", go, {-100, -10}, 20, "", {170, 30});
        clock->textAmount = Caption("Amount", go, {10, 10}, 22, "", {60, 30});
        // The tap goes to the panel, because the panel uses the clock on its queue, but it also
        // has to say which clock. Both are held weakly: if either is gone, the tap does nothing.
        clock->btnUse = Button<CraftingUI>("ButtonUse", "Use", go, {120, 15}, {100, 40}, kGreen, panel,
                                           [clock = engine::WeakRef<TimeClockElement>(clock)](CraftingUI& p) {
                                               if (TimeClockElement* c = clock.Get())
                                                   p.OnClickUseClockItem(*c);
                                           })
                            ->GetComponent<engine::Button>();
        Button<TimeClockElement>("ButtonFind", "Find", go, {120, -28}, {100, 32}, kFrameEdge, clock,
                                 [](TimeClockElement& c) { c.ClickFind(); });
        panel->clockElements.emplace_back(clock);
    }
    // The list covers part of the bottom bar and the queue, so it starts hidden and opens from the
    // Clocks button.
    clocks->SetActive(false);
    panel->clockTimeUI = clocks;
    // The picture that follows the finger while a card is dragged; it takes no touches, so the drop sees
    // what lies under it.
    auto* drag = BoxImage("ToolDrag", frame, {0, 0}, {72, 72}, Color::white());
    drag->raycastTarget = false;
    drag->gameObject()->SetActive(false);
    panel->toolDrag = drag;
    panel->passiveTutTemplate = "PassiveTutBuild";
    return root;
}

void HudStyle(GameObject* button, const char* style) {
    // Without the picture the button keeps its colour and its caption, so it stays readable. With
    // it, the caption is hidden and not removed, so code that looks for the child by name still
    // finds it.
    if (!Style(button, style)) return;
    if (GameObject* caption = button->FindChild("Caption")) caption->SetActive(false);
}

// Builds the bars first and fills the fields of UIPlay on the way, then the quest list on the same
// canvas. The pieces with builders of their own are hung on the top or the bottom bar between
// these steps.
void BuildHud() {
    auto* canvas = ReferenceCanvas("UIPlay", HUD_ORDER);
    auto* hud = canvas->AddComponent<UIPlay>();
    // One group covers the whole HUD, and each bar gets its own below, so the HUD can be faded as
    // a whole or one bar at a time.
    hud->canvasGroup = canvas->AddComponent<engine::CanvasGroup>();

    auto* top = UiObject("PanelTop", canvas);
    auto& topRect = engine::RectTransform::Of(top);
    // The anchors run across the whole upper edge, so a width of 0 here means no difference from
    // the screen's width. The height of 96 hangs down from the top because the pivot is on the
    // upper edge.
    topRect.SetAnchors({0, 1}, {1, 1});
    topRect.SetPivot({0.5f, 1});
    topRect.SetSizeDelta({0, HUD_TOP_BAR});
    topRect.SetAnchoredPosition({0, 0});
    hud->panelTop = top->AddComponent<engine::CanvasGroup>();
    // Level on its icon with the experience bar beside it; energy with its bar, the countdown under it and
    // the add button; gems with the add button at the right edge.
    hud->expIcon = Counter("ExpIcon", top, {-232, -48}, Color(0.35f, 0.55f, 0.9f, 1), "", "UI/hud_exp.png");
    // A shared form for the HUD's changing numbers: white, starting empty and shrinking to 10, so
    // a number with more digits still fits in its bar.
    auto counterText = [](const char* name, GameObject* parent, Vector2 at, int size, Vector2 box) {
        auto* text = Caption(name, parent, at, size, "", box, Color::white());
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 10;
        text->resizeTextMaxSize = size;
        return text;
    };
    // The level is written on the experience icon itself, as its child; the icon's own mark is
    // empty, so the two don't lie over each other when the picture is missing.
    hud->textLevel = counterText("TextLevel", hud->expIcon.Get(), {0, 0}, 28, {60, 44});
    hud->sliderExp = Bar("SliderExp", top, {-148, -48}, {100, 28}, Color(0.35f, 0.55f, 0.9f, 1));
    // The number is a child of the slider's object and is made after the fill, so it is drawn over
    // the bar however full it is.
    hud->textExp = counterText("TextExp", hud->sliderExp.Get()->gameObject(), {0, 0}, 16, {96, 26});
    hud->energyIcon =
        Counter("EnergyIcon", top, {-64, -48}, Color(0.95f, 0.75f, 0.2f, 1), "En", "UI/hud_energy.png");
    hud->sliderEnergy = Bar("SliderEnergy", top, {22, -48}, {100, 28}, Color(0.95f, 0.75f, 0.2f, 1));
    hud->textEnergy = counterText("TextEnergy", hud->sliderEnergy.Get()->gameObject(), {0, 0}, 16, {96, 26});
    auto* countdown = Box("PanelEnergyCountDown", top, {22, -78}, {100, 22}, Color(0, 0, 0, 0.45f));
    countdown->GetComponent<engine::Image>()->raycastTarget = false;
    hud->textEnergyCountdown = counterText("TextEnergyCountdown", countdown, {0, 0}, 14, {96, 20});
    // The countdown's panel starts hidden together with the text in it; the HUD holds the panel to
    // show both at once.
    countdown->SetActive(false);
    hud->panelEnergyCountDown = countdown;
    // Kept in a local because the red energy dot is hung on this button near the end of the
    // builder.
    auto* addEnergy = Button<UIPlay>("AddEnergy", "+", top, {90, -48}, {34, 34}, kGreen, hud,
                                     [](UIPlay& h) { h.OnClickAddEnergy(); });
    hud->gemIcon = Counter("GemIcon", top, {140, -48}, Color(0.6f, 0.35f, 0.85f, 1), "Gem", "UI/hud_gem.png");
    // The gems have no upper limit to fill towards, so their number stands on a plain back without
    // a slider.
    auto* gemBack = Box("GemBack", top, {196, -48}, {72, 28}, Color(0.4f, 0.3f, 0.2f, 1), "UI/bar_back.png");
    gemBack->GetComponent<engine::Image>()->raycastTarget = false;
    hud->textCurrency = counterText("TextCurrency", gemBack, {0, 0}, 18, {68, 26});
    Button<UIPlay>("AddGem", "+", top, {252, -48}, {34, 34}, kGreen, hud,
                   [](UIPlay& h) { h.OnClickAddGem(); });
    const std::string settings = GameUtils::GetTranslateText("Settings");
    HudStyle(Button<UIPlay>("BtnSetting", settings.c_str(), top, {234, -130}, {64, 52}, kFrameEdge, hud,
                            [](UIPlay& h) { h.OnClickSetting(); }),
             "UI/hud_setting.png");
    // The free-energy ad, with its radial fill running down over the offer's 30 s.
    const std::string freeEnergy = GameUtils::GetTranslateText("Free energy");
    auto* ads = Button<UIPlay>("BtnAds", freeEnergy.c_str(), top, {234, -200}, {64, 64}, kGreen, hud,
                               [](UIPlay& h) { h.OnClickWatchAdsBtn(); });
    // Its two words keep a margin inside the button at the screen's right edge.
    if (GameObject* caption = ads->FindChild("Caption")) {
        engine::RectTransform::Of(caption).SetSizeDelta({52, 56});
        if (auto* text = caption->GetComponent<engine::Text>()) {
            text->resizeTextMinSize = 10;
            text->resizeTextMaxSize = 16;
        }
    }
    auto* fill = Box("AdsCooldown", ads, {0, 0}, {64, 64}, Color(1, 1, 1, 0.35f));
    auto* fillImage = fill->GetComponent<engine::Image>();
    // A filled image can be drawn in part, which a stretched box can't; this lets the HUD turn it
    // step by step over the offer's time.
    fillImage->type = engine::Image::Type::Filled;
    // The fill covers the whole button, so it must let touches through or the ad button would
    // never get a tap.
    fillImage->raycastTarget = false;
    hud->adsCooldown = fillImage;
    // The offer isn't always there, so the button starts hidden and the HUD keeps it to show
    // later.
    ads->SetActive(false);
    hud->btnAds = ads;
    // The side-quest passes under the settings, on the left of the bar.
    BuildSideQuestIcons(top);
    // From here on, builders from the other interface files hang their own icons on the top bar.
    // They choose their own positions on it, so a new icon has to be checked against theirs.
    BuildDailyQuestButton(top);
    BuildMailBoxButton(top);
    // The running ranking events under the daily quests.
    BuildLeaderboardIcons(top);
    BuildRemoveAdButton(canvas, top);
    BuildPiggyIcon(top);
    BuildGrowthFundIcon(top);
    BuildAdsRelaxButton(canvas, top);
    BuildDailyRewardButton(top);
    BuildSaleIcon(top);
    BuildAvatarIcon(top);

    auto* bottom = UiObject("PanelBot", canvas);
    auto& bottomRect = engine::RectTransform::Of(bottom);
    // The mirror of the top bar: stretched along the lower edge, with its pivot there, so its 110
    // grow upwards from the bottom of the screen.
    bottomRect.SetAnchors({0, 0}, {1, 0});
    bottomRect.SetPivot({0.5f, 0});
    bottomRect.SetSizeDelta({0, 110});
    bottomRect.SetAnchoredPosition({0, 0});
    hud->panelBot = bottom->AddComponent<engine::CanvasGroup>();
    // The map, the bag and the build button are kept in the HUD's fields, since they are also
    // looked up later: for the pictures below and as places other icons aim for.
    hud->btnMap = Button<UIPlay>("BtnMap", "Map", bottom, {-190, 55}, {88, 88}, Color(0.2f, 0.55f, 0.7f, 1),
                                 hud, [](UIPlay& h) { h.OnClickMapIcon(); });
    hud->bag = Button<UIPlay>("Bag", "Bag", bottom, {80, 55}, {88, 88}, Color(0.6f, 0.4f, 0.2f, 1), hud,
                              [](UIPlay& h) { h.OnClickStorageIcon(); });
    hud->buildIcon =
        Button<UIPlay>("BuildIcon", "Build", bottom, {190, 55}, {88, 88}, Color(0.3f, 0.6f, 0.3f, 1), hud,
                       [](UIPlay& h) { h.OnClickBuildingIcon(); });
    BuildSickleButton(bottom);
    // The pictures are applied after the buttons are stored. For the bag this also comes before
    // its counter is added, so the only caption it can hide is the button's own.
    HudStyle(hud->btnMap.Get(), "UI/hud_map.png");
    HudStyle(hud->bag.Get(), "UI/hud_bag.png");
    // The storage counter on the bag, and the bar over it that shows only when the storage is nearly full.
    auto* quantity = Box("QuantityBack", hud->bag.Get(), {0, -34}, {84, 24}, Color(0, 0, 0, 0.45f));
    quantity->GetComponent<engine::Image>()->raycastTarget = false;
    hud->textQuantity = counterText("TextQuantity", quantity, {0, 0}, 16, {82, 22});
    // The bag is 88 high, so its upper edge is at 44; the bar, 14 high and centred at 52, begins
    // at 45 and sits just above it.
    hud->sliderQuantity = Bar("SliderQuantity", hud->bag.Get(), {0, 52}, {84, 14}, kRed);
    hud->sliderQuantity.Get()->gameObject()->SetActive(false);
    HudStyle(hud->buildIcon.Get(), "UI/hud_build.png");
    hud->passiveTutTemplate = ObjectTemplate{"PassiveTutBuild"};
    // A child of the add button, placed at its upper right corner: the button's half size is 17
    // and the dot is centred at 14, so it reaches a little past the edge.
    auto* dot = Box("NotiEnergy", addEnergy, {14, 14}, {14, 14}, kRed, "UI/dot_red.png");
    dot->SetActive(false);
    hud->notiEnergy = dot;
    BuildBuildMenuDots(canvas);

    // The quest list down the left side, with the hand that points at its top row. The view is wider than
    // its rows, so an entry's detail opens beside it unclipped; only the rows take touches.
    auto* quests = UiObject("QuestPanel", canvas);
    auto& questsRect = engine::RectTransform::Of(quests);
    // Hung from the middle of the screen's left edge with the pivot on the same side, so the list
    // stays 8 from the edge whatever the screen's width.
    questsRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    questsRect.SetPivot({0, 0.5f});
    questsRect.SetSizeDelta({QUEST_VIEW_WIDTH, QUEST_VIEW_HEIGHT});
    questsRect.SetAnchoredPosition({8, 40});
    auto* questPanel = quests->AddComponent<QuestPanel>();
    questPanel->canvasGroup = quests->AddComponent<engine::CanvasGroup>();
    questPanel->questElementTemplate = ObjectTemplate{QUEST_ELEMENT_TEMPLATE};
    auto* view = UiObject("ScrollView", quests);
    auto& viewRect = engine::RectTransform::Of(view);
    // The view stretches over all of the quest panel; with a size of 0 added it is exactly as
    // large, so QUEST_VIEW_WIDTH and QUEST_VIEW_HEIGHT are set in one place.
    viewRect.SetAnchors({0, 0}, {1, 1});
    viewRect.SetSizeDelta({0, 0});
    viewRect.SetAnchoredPosition({0, 0});
    auto* scroll = ScrollView(view, Scroll::Down);
    auto* holder = UiObject("ElementHolder", view);
    auto& holderRect = engine::RectTransform::Of(holder);
    // The rows' holder hangs from the view's upper left corner and grows downwards, so the first
    // quest stays at the top as more are added.
    holderRect.SetAnchors({0, 1}, {0, 1});
    holderRect.SetPivot({0, 1});
    // The height is 0 only to begin with: the size fitter added below takes it from the rows, and
    // the scroll view needs that height to know how far it may move.
    holderRect.SetSizeDelta({QUEST_ROW_SIZE, 0});
    holderRect.SetAnchoredPosition({0, 0});
    auto* column = holder->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 8;
    // The rows keep their own size; the group only stacks them with a gap of 8.
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    holder->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &holderRect;
    // The helper gets the same content as the scroll view and the same direction, so the two must
    // be changed together.
    auto* helper = view->AddComponent<ScrollViewHelper>();
    helper->vertical = true;
    helper->content = &holderRect;
    questPanel->scrollView = scroll;
    questPanel->elementHolder = holder;
    // The hand hangs on the quest panel and not in the view, so it neither scrolls with the rows
    // nor is cut off by the mask.
    auto* hand = Box("Hand", quests, {70, 0}, {48, 48}, Color(1, 0.85f, 0.2f, 1), "UI/hand.png");
    hand->GetComponent<engine::Image>()->raycastTarget = false;
    hand->SetActive(false);
    questPanel->hand = hand;
}

// One row of the quest list: the first requirement's picture and the progress; the mark of a pending
// dialog, of the find offer and of completion; and the detail that opens beside it with the quest's text,
// its experience and its rewards.
GameObject* BuildQuestElement(GameObject* parent) {
    auto* row =
        Box(QUEST_ELEMENT_TEMPLATE, parent, {0, 0}, {QUEST_ROW_SIZE, QUEST_ROW_SIZE}, kFrame, "UI/cell.png");
    auto& rowRect = engine::RectTransform::Of(row);
    // Anchor and pivot are both the upper left corner, the same corner the holder hangs from, so
    // rows and holder measure their places from one point.
    rowRect.SetAnchors({0, 1}, {0, 1});
    rowRect.SetPivot({0, 1});
    auto* element = row->AddComponent<QuestElement>();
    auto* machine = row->AddComponent<engine::Animator>();
    // The animation's controller is found by this name; the element keeps the animator to drive
    // the row's states.
    machine->controllerName = "quest_element";
    element->animator = machine;
    engine::WeakRef<QuestElement> weak(element);
    // The whole row is the button. The icon, the marks and the texts on it let touches through, so
    // a tap anywhere on the row reaches the element.
    row->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (QuestElement* target = weak.Get()) target->OnClick();
        },
        element->Lifetime());

    auto* icon = Box("Icon", row, {0, 10}, {60, 60}, Color(1, 1, 1, 1));
    icon->GetComponent<engine::Image>()->raycastTarget = false;
    element->icon = icon->GetComponent<engine::Image>();
    element->textProgress = Caption("Progress", row, {0, -32}, 20, "", {QUEST_ROW_SIZE - 8, 26});

    auto* wait = Box("IconWait", row, {34, 34}, {28, 28}, Color(0.3f, 0.5f, 0.9f, 1), "UI/dot_red.png");
    Caption("Mark", wait, {0, 0}, 18, "!", {28, 28}, Color::white());
    wait->GetComponent<engine::Image>()->raycastTarget = false;
    // The three marks are separate objects that all start hidden, each kept in a field of its own,
    // so the element can show them independently of each other.
    wait->SetActive(false);
    element->iconWait = wait;
    auto* find = Box("IconFind", row, {-30, 34}, {36, 28}, kGreen, "UI/button_green.png");
    Caption("Mark", find, {0, 0}, 14, "Find", {34, 26}, Color::white());
    find->GetComponent<engine::Image>()->raycastTarget = false;
    find->SetActive(false);
    element->iconFind = find;
    auto* tick = Box("IconTick", row, {30, -10}, {36, 36}, kGreen, "UI/tick.png");
    tick->GetComponent<engine::Image>()->raycastTarget = false;
    tick->SetActive(false);
    element->iconTick = tick;

    // The detail hangs from the row's right edge and scales out from there.
    auto* detail =
        Box("Detail", row, {0, 0}, {QUEST_DETAIL_WIDTH, QUEST_ROW_SIZE}, kFrame, "UI/popup_frame.png");
    auto& detailRect = engine::RectTransform::Of(detail);
    // The detail hangs from the middle of the row's right edge and its pivot is its own left edge.
    // Scaling therefore opens it to the right, and the gap of 6 to the row stays the same.
    detailRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    detailRect.SetPivot({0, 0.5f});
    detailRect.SetAnchoredPosition({6, 0});
    detail->GetComponent<engine::Image>()->raycastTarget = false;
    // Closed means a scale of 0, not an inactive object: opening is then only a matter of scaling
    // it up.
    detail->transform().localScale = {0, 0, 0};
    element->detailPanel = detail;
    element->textDescription = Caption("Description", detail, {0, 22}, 20, "", {QUEST_DETAIL_WIDTH - 16, 44});
    // The slots stand at -96, -32, 32 and 96. At 56 wide they reach from -124 to 124, inside the
    // detail's half width of 130, so a fifth slot would not fit.
    for (int i = 0; i < QUEST_REWARD_SLOTS; ++i) {
        const std::string name = "Reward" + std::to_string(i);
        auto* slot = UiObject(name.c_str(), detail);
        auto& slotRect = engine::RectTransform::Of(slot);
        slotRect.SetSizeDelta({56, 44});
        slotRect.SetAnchoredPosition({-96.0f + 64.0f * static_cast<float>(i), -24});
        auto* reward = slot->AddComponent<QuestElementReward>();
        auto* picture = Box("Icon", slot, {-10, 0}, {36, 36}, Color(1, 1, 1, 1));
        picture->GetComponent<engine::Image>()->raycastTarget = false;
        reward->icon = picture->GetComponent<engine::Image>();
        reward->quantity = Caption("Quantity", slot, {18, -10}, 16, "", {30, 22});
        // Unused slots stay hidden; the element gets all four in order from left to right and
        // turns on those it fills.
        slot->SetActive(false);
        element->elements.emplace_back(reward);
    }
    return row;
}

} // namespace

// Must run before the island's interface is used: the popup layer and the lists hold only names,
// and each name is turned into an object by the builder registered here. A name has to be spelled
// the same in both places.
void RegisterInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(ItemProp::TEMPLATE_NAME, BuildItemProp);
    engine.RegisterTemplate("EleInventoryUI", BuildInventoryCell);
    engine.RegisterTemplate("Notify", BuildNotify);
    engine.RegisterTemplate("InventoryUI", BuildInventory);
    engine.RegisterTemplate("CraftingUI", BuildCrafting);
    engine.RegisterTemplate("ResourceMissingSingle", BuildResourceMissingSingle);
    engine.RegisterTemplate("ResourceMissingMultiple", BuildResourceMissingMultiple);
    engine.RegisterTemplate("UpgradeBridgeUI", BuildUpgradeBridge);
    engine.RegisterTemplate("MoveObjectUI", BuildMoveObjectBar);
    engine.RegisterTemplate("UpgradeHouseUI", BuildUpgradeHouse);
    engine.RegisterTemplate("RemoveAdPanel", BuildRemoveAdPanel);
    engine.RegisterTemplate("MapPopup", BuildMapPopup);
    engine.RegisterTemplate("MapCompletePanel", BuildMapCompletePanel);
    // The quest panel's questElementTemplate uses the same constant, so the row it asks for is the
    // one built here.
    engine.RegisterTemplate(QUEST_ELEMENT_TEMPLATE, BuildQuestElement);
    engine.RegisterTemplate("ShopPanel", BuildShopPanel);
    engine.RegisterTemplate("LoginPanel", BuildLoginPanel);
    engine.RegisterTemplate("UnlockItemElement", BuildUnlockItemElement);
    engine.RegisterTemplate("LevelupUI", BuildLevelup);
    // The hand that points at the build button while its hint is open.
    engine.RegisterTemplate("PassiveTutBuild", [](GameObject* parent) {
        auto* hand =
            Box("PassiveTutBuild", parent, {0, 0}, {48, 48}, Color(1, 0.85f, 0.2f, 1), "UI/hand.png");
        hand->GetComponent<engine::Image>()->raycastTarget = false;
        // The panel that makes it gives it its number.
        hand->AddComponent<PassiveTutorialObject>();
        return hand;
    });
    // The remaining interface files register their own templates, among them panels that
    // BuildIslandInterface lists by name. A new file of this kind needs its call here as well as
    // its popups in that list.
    RegisterMineralVariantInterfaceTemplates();
    RegisterKitchenInterfaceTemplates();
    RegisterSideQuestTemplates();
    RegisterCaveQuestInterfaceTemplates();
    RegisterDailyQuestInterfaceTemplates();
    RegisterSalvageInterfaceTemplates();
    RegisterBuildMenuTemplates();
    RegisterOrderInterfaceTemplates();
    RegisterMailBoxInterfaceTemplates();
    RegisterLeaderboardInterfaceTemplates();
    RegisterAccountInterfaceTemplates();
    RegisterWishingTreeInterfaceTemplates();
    RegisterHouseAdsInterfaceTemplates();
    RegisterPiggyBankInterfaceTemplates();
    RegisterGrowthFundInterfaceTemplates();
    RegisterPirateWheelInterfaceTemplates();
    RegisterAdsRelaxInterfaceTemplates();
    RegisterDailyRewardInterfaceTemplates();
    RegisterSaleInterfaceTemplates();
    RegisterAvatarInterfaceTemplates();
    RegisterLeaderboardBoardTemplates();
    RegisterSettingsInterfaceTemplates();
}

// Builds the HUD, the two icon canvases and the popup layer, then fills the layer's list of
// popups. Popups in the list are described by name only; those also put in preloadPopups are made
// with the island because something must reach them before they are first opened.
void BuildIslandInterface() {
    BuildHud();
    auto* main = ReferenceCanvas("ItemPropCanvasMain", ICONS_MAIN_ORDER);
    // The canvas for icons bound to map objects takes no part in touch handling, so taps pass it
    // and reach the HUD's neighbours and the island.
    main->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
    auto* overlay = ReferenceCanvas("ItemPropCanvasOverlay", ICONS_OVERLAY_ORDER);
    // The overlay layer keeps its raycaster: the sickle's icon takes the finger there. Flying icons take no
    // touches (their pictures are no raycast targets).

    auto* layer = ReferenceCanvas("UIHolder", POPUP_ORDER);
    // The holder gets both icon canvases, since icons fly on one or the other depending on their
    // target, and a group of its own that fades all popups together.
    auto* holder = layer->AddComponent<UIHolder>();
    holder->itemPropCanvasMain = main;
    holder->itemPropCanvasOverlay = overlay;
    holder->canvasGroup = layer->AddComponent<engine::CanvasGroup>();
    // The assignment sets the list anew, so the additions further down must come after it. A popup
    // missing from the list can't be made by the layer, even if its template is registered.
    holder->popups = {Notify::TemplateOf("Notify"),
                      InventoryUI::TemplateOf("InventoryUI"),
                      BuildingUI::TemplateOf("BuildingUI"),
                      CraftingUI::TemplateOf("CraftingUI"),
                      SalvageUI::TemplateOf("SalvageUI"),
                      CookingUI::TemplateOf("CookingUI"),
                      EatingUI::TemplateOf("EatingUI"),
                      ResourceMissingSingle::TemplateOf("ResourceMissingSingle"),
                      ResourceMissingMultiple::TemplateOf("ResourceMissingMultiple"),
                      UpgradeBridgeUI::TemplateOf("UpgradeBridgeUI"),
                      MoveObjectUI::TemplateOf("MoveObjectUI"),
                      UpgradeHouseUI::TemplateOf("UpgradeHouseUI"),
                      RemoveAdPanel::TemplateOf("RemoveAdPanel"),
                      MapPopup::TemplateOf("MapPopup"),
                      MapCompletePanel::TemplateOf("MapCompletePanel"),
                      ShopPanel::TemplateOf("ShopPanel"),
                      SaleCollectionPanel::TemplateOf("SaleCollectionPanel"),
                      SettingPanel::TemplateOf("SettingPanel"),
                      LoginPanel::TemplateOf("LoginPanel"),
                      LevelupUI::TemplateOf("LevelupUI")};
    // The level-up popup hears every level-up only once it exists.
    // The island-complete panel answers the quest line's call through its slot once it exists.
    holder->preloadPopups = {LevelupUI::TemplateOf("LevelupUI"),
                             MapCompletePanel::TemplateOf("MapCompletePanel")};
    // Some files offer several popups at once and are added in a loop, so a popup added to such a
    // file arrives here without a change.
    for (const PopupTemplate& popup : MineralVariantPopups())
        holder->popups.push_back(popup);
    for (const PopupTemplate& popup : FarmPopupTemplates())
        holder->popups.push_back(popup);
    holder->popups.push_back(DailyQuestPopupTemplate());
    holder->popups.push_back(ChooseDataPopupTemplate());
    // The cloud restore finds the save chooser through its slot: it is made with the island.
    holder->preloadPopups.push_back(ChooseDataPopupTemplate());
    for (const PopupTemplate& popup : OrderPopups())
        holder->popups.push_back(popup);
    holder->popups.push_back(LeaderboardRewardPopupTemplate());
    holder->popups.push_back(WishingTreePopupTemplate());
    holder->popups.push_back(FlashSalePopupTemplate());
    holder->popups.push_back(AvatarPopupTemplate());
    holder->popups.push_back(LeaderboardBoardPopupTemplate());
    // Not a popup but an object of its own, which is why it is built at once and not added to the
    // list.
    BuildWishingTreeController();
    holder->popups.push_back(PiggyPopupTemplate());
    holder->popups.push_back(GrowthFundPopupTemplate());
    holder->popups.push_back(PirateWheelPopupTemplate());
    holder->popups.push_back(AdsRelaxPopupTemplate());
    holder->popups.push_back(AdRewardPopupTemplate());
    holder->popups.push_back(DailyRewardPopupTemplate());
    // The pre-order gift hears the level-up's call only once it exists.
    holder->popups.push_back(PreorderPopupTemplate());
    // The popup is in both lists: the first tells the layer how to make it, the second that it is
    // to be made at once.
    holder->preloadPopups.push_back(PreorderPopupTemplate());
    for (const PopupTemplate& popup : SettingsPopupTemplates())
        holder->popups.push_back(popup);
    BuildRateUsController();
    // The testers' cheats; the panel hides itself on every other device.
    BuildCheatPanel();
    // The buildings open the remove-ads offer through its slot; the panel is found when it is opened.
    // The ranking manager opens its end-of-event reward popup through these lookups.
    FillLeaderboardScreens();
    // The callback captures nothing and asks for the panel when it is called, so it stays valid
    // although the panel doesn't exist yet at this point. The close action is moved on to the
    // panel, which then owns it.
    RemoveAdOffer::Fill([](std::function<void()> onClose, bool isAdsFullActive) {
        if (RemoveAdPanel* panel = RemoveAdPanel::Instance())
            panel->ShowPanel(std::move(onClose), isAdsFullActive);
    });
    // The purchase overlay and the icons of a granted purchase.
    BuildPurchaseInterface();
}

} // namespace game
