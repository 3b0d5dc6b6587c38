// The salvage panel: up to eight tool cards in two rows, the detail card in the middle (also the drop zone
// "center"), the row of three queue slots (the drop zone "slotCraftZone"), the bottom bar with the ad
// reduction and the building's upgrade button, and the reward box over everything.
#include "content/ui/island/SalvageInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/RewardPopupInterface.h"
#include "engine/scene/Engine.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/SpriteLibrary.h"
#include "progression/rewards/PopupGift.h"
#include "ui/hud/ReduceUIWhileActive.h"
#include "ui/panels/UpgradeButton.h"
#include "ui/panels/production/crafting/ToolUI.h"
#include "ui/panels/production/salvage/SalvageMateriaUI.h"
#include "ui/panels/production/salvage/SalvageSlotCrafting.h"
#include "ui/panels/production/salvage/SalvageToolDetails.h"
#include "ui/panels/production/salvage/SalvageUI.h"

#include <functional>
#include <string>
#include <utility>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color kDim(0, 0, 0, 0.45f);

// Two rows of four, since BuildCards divides by 4. A ninth card would open a third row at y = 275
// - 230 = 45 and cover part of the detail box, which reaches from -75 up to 95.
constexpr int SALVAGE_CARDS = 8;

// Turns off touch on the object's own picture and returns the same object, so it can wrap a Box
// call in place. The object must carry an Image, as the result of GetComponent is used unchecked.
GameObject* NoTouch(GameObject* go) {
    go->GetComponent<engine::Image>()->raycastTarget = false;
    return go;
}

// Creates the cards empty: the icon has no picture and the count no text until the panel fills
// them. Only the card's own box keeps its touch; the select frame and the icon give it up, so a
// tap on them still reaches the card's button.
void BuildCards(SalvageUI& panel, GameObject* frame) {
    for (int i = 0; i < SALVAGE_CARDS; ++i) {
        // Column is i % 4 and row is i / 4, so card 5 stands in column 1 of row 1, at x = -180 +
        // 120 = -60 and y = 275 - 115 = 160.
        const Vector2 at{-180.0f + 120.0f * static_cast<float>(i % 4),
                         275.0f - 115.0f * static_cast<float>(i / 4)};
        auto* go = Box(("Tool_" + std::to_string(i)).c_str(), frame, at, {100, 100}, kCell);
        auto* card = go->AddComponent<ToolUI>();
        // 112 against the card's 100, so a rim of 6 shows on each side when the card is selected.
        auto* select = NoTouch(Box("Select", go, {0, 0}, {112, 112}, Color(1, 0.85f, 0.2f, 0.6f)));
        select->SetActive(false);
        card->select = select;
        card->icon =
            NoTouch(Box("Icon", go, {0, 8}, {68, 68}, Color::white()))->GetComponent<engine::Image>();
        card->countText = Caption("Count", go, {0, -38}, 20, "", {100, 26});
        // The listener holds the card weakly and looks it up at each tap, so a tap after the card
        // is gone does nothing.
        engine::WeakRef<ToolUI> weak(card);
        go->AddComponent<engine::Button>()->onClick.AddListener(
            [weak] {
                if (ToolUI* c = weak.Get()) c->OnClick();
            },
            card->Lifetime());
        // Pushed in building order, so the index in toolElements equals the number in the object's
        // name.
        panel.toolElements.emplace_back(card);
    }
}

// The box and its content are two objects. Only the content is switched off at the end, so the box
// stays visible and remains usable as the drop zone while no tool is shown.
void BuildDetail(SalvageUI& panel, GameObject* frame) {
    auto* detailBox = Box("ToolDetails", frame, {0, 10}, {440, 170}, Color(0.93f, 0.86f, 0.7f, 1));
    panel.center = detailBox;
    auto* detailGo = UiObject("Detail", detailBox);
    engine::RectTransform::Of(detailGo).SetSizeDelta({440, 170});
    auto* detail = detailGo->AddComponent<SalvageToolDetails>();
    detail->bg = detailBox;
    detail->nameText = Caption("Name", detailGo, {-60, 65}, 26, "", {300, 36});
    detail->timeText = Caption("Time", detailGo, {150, 65}, 22, "", {120, 36});
    for (std::size_t i = 0; i < SalvageToolDetails::ROWS; ++i) {
        auto* rowGo = UiObject(("Material_" + std::to_string(i)).c_str(), detailGo);
        auto& rt = engine::RectTransform::Of(rowGo);
        rt.SetSizeDelta({130, 110});
        // The rows stand 145 apart at x = -145, 0 and 145. With a width of 130 the third ends at
        // 210, inside the box's half width of 220; a fourth would fall outside.
        rt.SetAnchoredPosition({-145.0f + 145.0f * static_cast<float>(i), -30});
        auto* row = rowGo->AddComponent<SalvageMateriaUI>();
        row->icon = BoxImage("Icon", rowGo, {0, 20}, {52, 52}, Color::white());
        row->countText = Caption("Count", rowGo, {0, -18}, 20, "", {130, 26});
        Button<SalvageMateriaUI>("ButtonFind", "Find", rowGo, {0, -46}, {80, 28}, kFrameEdge, row,
                                 [](SalvageMateriaUI& m) { m.Find(); });
        rowGo->SetActive(false);
        detail->materialUI[i] = row;
    }
    detailGo->SetActive(false);
    panel.toolDetail = detail;
}

// The drop zone and the row cover the same area but are separate objects, so the zone stays put
// while the row is moving.
void BuildSlots(SalvageUI& panel, GameObject* frame) {
    panel.slotCraftZone = Box("SlotCraftZone", frame, {0, -180}, {480, 180}, Color(0.8f, 0.7f, 0.5f, 1));
    // The row rises into place from 300 below: its resting local position is the origin of its anchor.
    auto* anchor = UiObject("SlotRow", frame);
    engine::RectTransform::Of(anchor).SetSizeDelta({480, 180});
    engine::RectTransform::Of(anchor).SetAnchoredPosition({0, -180});
    // This is the object that moves. It is a child of the anchor, so its resting position is zero
    // wherever the anchor is placed; to shift the row, move the anchor and the zone together.
    auto* holder = UiObject("SlotCraftingHolder", anchor);
    engine::RectTransform::Of(holder).SetSizeDelta({480, 180});
    panel.slotCraftingHolder = holder;
    for (std::size_t i = 0; i < SalvageUI::SLOTS; ++i) {
        // The slot's picture takes no touches, so a card dropped over a slot finds the zone behind
        // it. Centres at -155, 0 and 155 with a width of 145 leave gaps of 10.
        auto* go = NoTouch(Box(("Slot_" + std::to_string(i)).c_str(), holder,
                               {-155.0f + 155.0f * static_cast<float>(i), 0}, {145, 170}, kFrame));
        auto* view = go->AddComponent<SalvageSlotCrafting>();
        view->icon =
            NoTouch(Box("Icon", go, {0, 35}, {72, 72}, Color::white()))->GetComponent<engine::Image>();
        view->textTime = Caption("Time", go, {0, -15}, 20, "", {140, 28});
        auto* ready = NoTouch(Box("ReadyIcon", go, {50, 65}, {32, 32}, kGreen));
        view->readyIcon = ready;
        // A child of the ready icon, so the two appear and vanish together. Its offset counts from
        // the icon: 65 - 95 puts it at y = -30 in the slot.
        view->textReady = Caption("Ready", ready, {0, -95}, 22, "", {140, 28});
        // The complete and cancel buttons fill the same rectangle, so no more than one of them
        // should be active at a time.
        auto* complete =
            Button<SalvageSlotCrafting>("ButtonComplete", "", go, {0, -60}, {120, 44}, kGreen, view,
                                        [](SalvageSlotCrafting& s) { s.OnClickComplete(); });
        view->btnComplete = complete;
        // The label is looked up by the child name "Caption", so the Button helper has to create
        // that child even for an empty text.
        view->textPriceComplete = complete->FindChild("Caption")->GetComponent<engine::Text>();
        view->iconGem =
            NoTouch(Box("IconGem", complete, {-42, 0}, {26, 26}, Color(0.4f, 0.8f, 1, 1), "UI/gem.png"));
        view->btnCancel =
            Button<SalvageSlotCrafting>("ButtonCancel", "Cancel", go, {0, -60}, {120, 44}, kRed, view,
                                        [](SalvageSlotCrafting& s) { s.OnClickCancel(); });
        // Hidden last, when all the view's fields are set.
        view->Hide();
        panel.slot[i] = view;
    }
}

void BuildBottomBar(SalvageUI& panel, GameObject* frame) {
    auto* reduce = Button<SalvageUI>("ButtonReduceTime", "", frame, {-110, -330}, {220, 60}, kGreen, &panel,
                                     [](SalvageUI& p) { p.OnClickReduceTime(); });
    panel.btnReduceTime = reduce;
    panel.textReduceTime = reduce->FindChild("Caption")->GetComponent<engine::Text>();
    reduce->SetActive(false);
    // The click goes to a component on the button's own object, which exists only once the box
    // does, so this button is put together by hand rather than with the Button helper, which wants
    // its target up front.
    auto* upgradeGo = Box("ButtonUpgrade", frame, {160, -330}, {160, 60}, kGreen, ButtonStyle(kGreen));
    auto* upgrade = upgradeGo->AddComponent<UpgradeButton>();
    upgrade->button = upgradeGo->AddComponent<engine::Button>();
    upgrade->text = Caption("Caption", upgradeGo, {0, 0}, 22, "Upgrade", {150, 56}, Color::white());
    // Lets a longer text shrink from 22 down to 12 to stay within the 150 by 56 label.
    upgrade->text.Get()->resizeTextForBestFit = true;
    upgrade->text.Get()->resizeTextMinSize = 12;
    upgrade->text.Get()->resizeTextMaxSize = 22;
    engine::WeakRef<UpgradeButton> weakUpgrade(upgrade);
    upgrade->button.Get()->onClick.AddListener(
        [weakUpgrade] {
            if (UpgradeButton* u = weakUpgrade.Get()) u->OnClickUpgrade();
        },
        upgrade->Lifetime());
    panel.btnUpgrade = upgrade;
}

// Builds the whole tree under the parent and hands each part to the SalvageUI component through
// its fields. Later siblings are drawn over earlier ones, so the drag picture comes after all the
// frame's content and the reward box after the frame.
GameObject* BuildSalvage(GameObject* parent) {
    auto* root = FullScreen("SalvageUI", parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<SalvageUI>();
    root->AddComponent<ReduceUIWhileActive>();
    auto* frame = Box("Popup", root, {0, 0}, {520, 800}, kFrameEdge, "UI/popup_frame.png");
    auto* face = NoTouch(Box("Face", frame, {0, 0}, {508, 788}, kFrame));
    // With the frame picture loaded, the plain face would cover it, so it turns transparent.
    // Without the picture the face stays, and being 12 smaller than the frame it leaves an edge of
    // 6 all round.
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    Caption("Title", frame, {0, 356}, 32, "Salvage", {480, 56});
    panel->popup = frame;
    Button<SalvageUI>("ButtonClose", "X", frame, {230, 370}, {56, 56}, kRed, panel,
                      [](SalvageUI& p) { p.Close(); });
    BuildCards(*panel, frame);
    BuildDetail(*panel, frame);
    BuildSlots(*panel, frame);
    BuildBottomBar(*panel, frame);
    // The picture that follows the finger while a card is dragged; it takes no touches, so the drop sees
    // what lies under it.
    auto* drag =
        NoTouch(Box("ToolDrag", frame, {0, 0}, {72, 72}, Color::white()))->GetComponent<engine::Image>();
    drag->gameObject()->SetActive(false);
    panel->toolDrag = drag;
    panel->passiveTutTemplate = "PassiveTutBuild";
    // The reward box over the whole panel; once it has granted the set, its continue closes the panel.
    PopupGift* box = BuildPopupGift(root, false);
    // The callback is a plain function with no lifetime attached, so this weak reference alone
    // keeps it from reaching a panel that is gone.
    const engine::WeakRef<SalvageUI> weak(panel);
    box->OnClickContinue = [weak] {
        if (SalvageUI* p = weak.Get()) p->Close();
    };
    panel->popupGift = box;
    return root;
}

} // namespace

// Needs a current engine, and must run before anyone asks for the template by name.
void RegisterSalvageInterfaceTemplates() {
    engine::Engine::Current().RegisterTemplate("SalvageUI", BuildSalvage);
}

} // namespace game
