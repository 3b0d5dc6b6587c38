// The cooking panel (three pots over a row of material slots) and the eating panel, as scene data: plain
// boxes and labels until pictures exist for them.
#include "content/ui/island/KitchenInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "engine/scene/Engine.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "ui/hud/ReduceUIWhileActive.h"
#include "ui/panels/UpgradeButton.h"
#include "ui/panels/production/CookingUI.h"
#include "ui/panels/production/EatingUI.h"

#include <array>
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

// Builds the cooking and the eating panel as two templates. Both start from PopupFrame, which
// makes the dimmed root and the titled window; then the panel's component goes on the root and the
// parts are built into the window. Repeated parts (pots, material slots, table slots, food cards)
// carry their own components and are added to the panel's lists in order from left to right. Parts
// that depend on the state of play, such as countdowns, cancel buttons and the food detail, start
// hidden for the components to show.
const Color kDim(0, 0, 0, 0.45f);

constexpr int POTS = 3;
// The table's slots (the third shows above level 1) and food cards (at least one per food of the sheet).
constexpr int TABLE_SLOTS = 3;
constexpr int FOOD_CARDS = 4;
// The materials worth energy points, in unlock order.
constexpr std::array<const char*, 5> COOKING_MATERIALS{"m_03", "m_06", "m_08", "m_09", "m_10"};

// The energy bars' fill.
const Color kEnergyFill(1, 0.75f, 0.2f, 1);
constexpr ButtonLook kButtons = PlainButtons(22, 12);

// Gives back two objects: the root as the result, for the component, and the window through
// frameOut, for the parts. frameOut is written without a check, so it must not be null. The title
// follows the height: a window of 520 puts it at y 220.
GameObject* PopupFrame(const char* name, GameObject* parent, Vector2 size, const char* title,
                       GameObject** frameOut) {
    auto* root = FullScreen(name, parent);
    Panel("Dim", root, kDim);
    root->AddComponent<ReduceUIWhileActive>();
    auto* edge = Box("Popup", root, {0, 0}, size, kFrameEdge);
    Box("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame, Touch::PassesThrough);
    Caption("Title", edge, {0, size.y / 2 - 40}, 30, title, {size.x - 120, 50});
    *frameOut = edge;
    return root;
}

GameObject* BuildCooking(GameObject* parent) {
    GameObject* frame = nullptr;
    auto* root = PopupFrame("CookingUI", parent, {500, 520}, "Cooking", &frame);
    // Added before any button, since the buttons bind to it.
    auto* panel = root->AddComponent<CookingUI>();
    panel->popup = frame;
    Button<CookingUI>(
        "ButtonClose", "X", frame, {215, 225}, {52, 52}, kRed, panel, [](CookingUI& p) { p.Close(); },
        kButtons);
    for (int i = 0; i < POTS; ++i) {
        // Pots stand at x -155, 0 and 155. At 140 wide they leave gaps of 15 and end at 225,
        // inside the window's half width of 250. Another pot would need a new start and step.
        const float x = -155.0f + 155.0f * static_cast<float>(i);
        auto* potObject = Box("Pot", frame, {x, 90}, {140, 200}, kCell, Touch::PassesThrough);
        auto* pot = potObject->AddComponent<SliderEnergy>();
        pot->icon =
            Box("Icon", potObject, {0, 50}, {72, 72}, Color(0.75f, 0.5f, 0.3f, 1), Touch::PassesThrough);
        pot->sliderEnergy = Bar("Bar", potObject, {0, 0}, {120, 18}, kEnergyFill, Look::Plain);
        engine::Text* countDown = Caption("TextCountDown", potObject, {0, -30}, 20, "", {130, 28});
        // An idle pot shows neither countdown nor Skip, so both start hidden.
        countDown->gameObject()->SetActive(false);
        pot->textCountDown = countDown;
        auto* skip = Button<SliderEnergy>(
            "ButtonSkip", "Skip", potObject, {0, -70}, {110, 40}, kBlue, pot,
            [](SliderEnergy& p) { p.OnClickSkip(); }, kButtons);
        // Button returns the object and not its label, so the label is looked up by name. This
        // relies on the shared part calling its label "Caption".
        pot->textSkip = skip->FindChild("Caption")->GetComponent<engine::Text>();
        skip->SetActive(false);
        pot->btnSkip = skip;
        // The list follows the loop, so index 0 is the leftmost pot.
        panel->sliderEnergies.emplace_back(pot);
    }
    Caption("Hint", frame, {0, -40}, 20, "Tap a material to cook it", {440, 30});
    for (std::size_t i = 0; i < COOKING_MATERIALS.size(); ++i) {
        // Five slots at a step of 94 stand at -188, -94, 0, 94 and 188, with gaps of 10. The start
        // and the step fit exactly five, so a longer material list needs new numbers.
        const float x = -188.0f + 94.0f * static_cast<float>(i);
        const std::string name = std::string("Slot_") + COOKING_MATERIALS[i];
        auto* slotObject = Box(name.c_str(), frame, {x, -130}, {84, 110}, kCell);
        auto* slot = slotObject->AddComponent<Slot>();
        // The id ties the slot to its material, and the object's name is made from the same
        // string, as in "Slot_m_03".
        slot->slotID = COOKING_MATERIALS[i];
        // White leaves a picture set later untinted. Touches pass through to the slot's box, which
        // carries the button.
        auto* icon = Box("Icon", slotObject, {0, 14}, {64, 64}, Color::white(), Touch::PassesThrough);
        slot->icon = icon->GetComponent<engine::Image>();
        slot->textQuantity = Caption("TextQuantity", slotObject, {0, -38}, 22, "0", {80, 30});
        const engine::WeakRef<Slot> weak(slot);
        // The whole slot is the button. The listener ends with the slot's lifetime, and the weak
        // reference guards a tap that arrives after that.
        slotObject->AddComponent<engine::Button>()->onClick.AddListener(
            [weak] {
                if (Slot* target = weak.Get()) target->OnClickCook();
            },
            slot->Lifetime());
        panel->listSlot.emplace_back(slot);
    }
    return root;
}

GameObject* BuildEating(GameObject* parent) {
    GameObject* frame = nullptr;
    auto* root = PopupFrame("EatingUI", parent, {500, 640}, "Dining table", &frame);
    auto* panel = root->AddComponent<EatingUI>();
    panel->popup = frame;
    // The middle of the panel takes a dropped food; it lies behind the cards and the buttons.
    panel->center = Box("Center", frame, {0, 40}, {480, 300}, Color(1, 1, 1, 0));
    Button<EatingUI>(
        "ButtonClose", "X", frame, {215, 285}, {52, 52}, kRed, panel, [](EatingUI& p) { p.Close(); },
        kButtons);

    // The row rises into its place inside a still wrapper at each opening.
    auto* row = UiObject("SlotRow", frame);
    engine::RectTransform::Of(row).SetSizeDelta({420, 130});
    engine::RectTransform::Of(row).SetAnchoredPosition({0, 160});
    auto* holder = Box("SlotFoodHolder", row, {0, 0}, {420, 130}, Color(0.8f, 0.7f, 0.55f, 1));
    // The drop zone and the slots' holder are one object, so the zone moves along when the row
    // rises into place.
    panel->slotZone = holder;
    panel->slotFoodHolder = holder;
    for (int i = 0; i < TABLE_SLOTS; ++i) {
        // Positions are relative to the holder: -135, 0 and 135, with gaps of 25. The outer slots
        // end at 190 of the holder's half width of 210.
        auto* slotObject = Box("Slot", holder, {-135.0f + 135.0f * static_cast<float>(i), 0}, {110, 110},
                               kCell, Touch::PassesThrough);
        auto* slot = slotObject->AddComponent<SlotEating>();
        auto* icon = Box("Icon", slotObject, {0, 0}, {84, 84}, Color::white(), Touch::PassesThrough);
        // An empty slot shows no food and offers nothing to cancel, so the icon and the cancel
        // button both start hidden.
        icon->SetActive(false);
        slot->icon = icon->GetComponent<engine::Image>();
        auto* cancel = Button<SlotEating>(
            "ButtonCancel", "X", slotObject, {42, 42}, {34, 34}, kRed, slot,
            [](SlotEating& s) { s.OnClickCancel(); }, kButtons);
        cancel->SetActive(false);
        slot->btnCancel = cancel;
        // All the table's slots are built active and listed; the level is not looked at here.
        panel->slots.emplace_back(slot);
    }
    Caption("EnergyLabel", frame, {-40, 70}, 24, "Energy", {140, 34});
    panel->textEnergyTotal = Caption("TextEnergyTotal", frame, {50, 70}, 28, "0", {100, 34});

    // Cards stand at x -172.5, -57.5, 57.5 and 172.5. At 105 wide they leave gaps of 10 and end at
    // 225 of 250.
    for (int i = 0; i < FOOD_CARDS; ++i) {
        auto* cardObject =
            Box("FoodCard", frame, {-172.5f + 115.0f * static_cast<float>(i), -40}, {105, 130}, kCell);
        auto* card = cardObject->AddComponent<FoodElement>();
        // The mark is 6 larger than the card both ways, so it shows as a rim of 3. It is added
        // before the icon and the count, which keeps them readable on top of it.
        auto* select =
            Box("Select", cardObject, {0, 0}, {111, 136}, Color(1, 0.85f, 0.2f, 0.6f), Touch::PassesThrough);
        select->SetActive(false);
        card->select = select;
        card->icon = BoxImage("Icon", cardObject, {0, 15}, {76, 76}, Color::white(), Touch::PassesThrough);
        card->textCount = Caption("TextCount", cardObject, {0, -45}, 22, "x0", {100, 30});
        const engine::WeakRef<FoodElement> weak(card);
        // Reacts to the press and not to a finished click, because a food can be dragged: a click
        // would come only after the finger lifts.
        cardObject->AddComponent<engine::EventTrigger>()->AddListener(
            engine::EventTriggerType::PointerDown,
            [weak](engine::PointerEventData&) {
                if (FoodElement* live = weak.Get()) live->OnPointerDown();
            },
            card->Lifetime());
        panel->foodElements.emplace_back(card);
    }

    // The strip spans y -210 to -120, between the cards that end at -105 and the lower buttons
    // that begin at -228.
    auto* detail =
        Box("DetailPanel", frame, {0, -165}, {440, 90}, Color(0.9f, 0.84f, 0.7f, 1), Touch::PassesThrough);
    panel->detailPanel = detail;
    panel->textFoodDetailName = Caption("TextFoodDetailName", detail, {-80, 18}, 24, "", {260, 34});
    Caption("EnergyLabel", detail, {-110, -20}, 20, "Energy", {120, 30});
    panel->textEnergyDetail = Caption("TextEnergyDetail", detail, {-30, -20}, 22, "", {80, 30});
    Button<EatingUI>(
        "ButtonFind", "Find", detail, {150, 0}, {110, 48}, kFrameEdge, panel,
        [](EatingUI& p) { p.OnClickFind(); }, kButtons);
    // Hiding the strip also hides its Find button and labels, so they need no switch of their own.
    detail->SetActive(false);

    panel->btnEat = Button<EatingUI>(
        "ButtonEat", "Eat", frame, {-95, -260}, {170, 64}, kGreen, panel, [](EatingUI& p) { p.OnClickEat(); },
        kButtons);
    auto* upgradeObject = Box("ButtonUpgrade", frame, {110, -260}, {190, 64}, kBlue);
    // Button needs its target before it makes the object, but here the target sits on that very
    // object. So the box, the component and the click are put together by hand.
    auto* upgrade = upgradeObject->AddComponent<UpgradeButton>();
    // The panel gets the same template name further down; change both together.
    upgrade->passiveTutTemplate = "PassiveTutBuild";
    auto* upgradeControl = upgradeObject->AddComponent<engine::Button>();
    upgradeControl->targetGraphic = upgradeObject->GetComponent<engine::Image>();
    const engine::WeakRef<UpgradeButton> weakUpgrade(upgrade);
    upgradeControl->onClick.AddListener(
        [weakUpgrade] {
            if (UpgradeButton* live = weakUpgrade.Get()) live->OnClickUpgrade();
        },
        upgrade->Lifetime());
    // The component gets its own button and label, so it can change their state and text.
    upgrade->button = upgradeControl;
    upgrade->text = Caption("Caption", upgradeObject, {0, 0}, 20, "Upgrade", {180, 60});
    panel->btnUpgrade = upgrade;
    panel->passiveTutTemplate = ObjectTemplate{"PassiveTutBuild"};

    // Added last so that the dragged food is drawn over the cards, slots and buttons. Touches pass
    // through it, so it does not block what lies under the finger.
    auto* drag = Box("FoodDrag", frame, {0, 0}, {84, 84}, Color::white(), Touch::PassesThrough);
    drag->SetActive(false);
    panel->foodDrag = drag->GetComponent<engine::Image>();
    return root;
}

} // namespace

// Both builders are handed over under the names that their root objects also carry.
void RegisterKitchenInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate("CookingUI", BuildCooking);
    engine.RegisterTemplate("EatingUI", BuildEating);
}

} // namespace game
