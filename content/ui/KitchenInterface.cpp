// The cooking panel (three pots over a row of material slots) and the eating panel, as scene data: plain
// boxes and labels until pictures exist for them.
#include "content/ui/KitchenInterface.h"

#include "content/scenes/SceneParts.h"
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
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds two popups, one for cooking and one for eating, as trees of scene objects, and points the
// fields of their components at the objects made here. Registration gives the engine one builder
// per template name. A builder takes a parent, makes a full-screen root with a dimmed backdrop and
// a frame, puts the panel component on the root and hangs the contents under the frame. Input goes
// from an engine widget through a weak reference to a component method. Creation order matters:
// later siblings are drawn over earlier ones, and the panels' lists keep the order of the loops.
const Color kFrame(0.96f, 0.91f, 0.78f, 1);
const Color kFrameEdge(0.55f, 0.36f, 0.2f, 1);
const Color kDim(0, 0, 0, 0.45f);
const Color kInk(0.25f, 0.16f, 0.08f, 1);
const Color kCell(0.87f, 0.8f, 0.64f, 1);
const Color kGreen(0.3f, 0.65f, 0.3f, 1);
const Color kRed(0.85f, 0.3f, 0.25f, 1);
const Color kBlue(0.3f, 0.5f, 0.8f, 1);

// The pots start at -155 and step by 155, a layout centred for exactly three. Another count needs
// a new start and step; the table slots and food cards have fixed offsets of the same kind.
constexpr int POTS = 3;
// The table's slots (the third shows above level 1) and food cards (at least one per food of the sheet).
constexpr int TABLE_SLOTS = 3;
constexpr int FOOD_CARDS = 4;
// The materials worth energy points, in unlock order.
constexpr std::array<const char*, 5> COOKING_MATERIALS{"m_03", "m_06", "m_08", "m_09", "m_10"};

// Takes no touches unless asked to, so that decoration does not swallow a tap meant for the button
// or card it lies on. A box that must react to touches or block them has to pass true.
GameObject* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color colour,
                bool touchable = false) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    auto* image = go->AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = touchable;
    return go;
}

// Turns the raycast target off because a caption covers most of its button: if it took touches, it
// would stand between the finger and the box that carries the click handler.
engine::Text* Caption(const char* name, GameObject* parent, Vector2 position, int size,
                      const std::string& text, Vector2 box, Color colour = kInk) {
    auto* label = Label(name, parent, position, size, box);
    label->text = text;
    label->color = colour;
    label->raycastTarget = false;
    return label;
}

// A button that reaches its component through a weak reference, so a tap after the panel went does nothing.
template <class T>
GameObject* Button(const char* name, const char* caption, GameObject* parent, Vector2 position, Vector2 size,
                   Color colour, T* owner, std::function<void(T&)> onClick) {
    auto* go = Box(name, parent, position, size, colour, true);
    engine::WeakRef<T> weak(owner);
    // The action is moved into the listener, which outlives this call, and the listener is bound
    // to the owner's Lifetime. The weak reference is read again at each tap, before the action
    // gets a plain reference to the owner.
    go->AddComponent<engine::Button>()->onClick.AddListener(
        [weak, onClick = std::move(onClick)] {
            if (T* target = weak.Get()) onClick(*target);
        },
        owner->Lifetime());
    engine::Text* label =
        Caption("Caption", go, {0, 0}, 22, caption, {size.x - 8, size.y - 4}, Color::white());
    // Best fit lets a long caption shrink from 22 down to 12 to stay in its box. A Skip button of
    // 110 by 40 leaves 102 by 36 for its text.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 12;
    label->resizeTextMaxSize = 22;
    return go;
}

// Returns the root, which carries the panel component, and hands back the outer box through
// frameOut as the parent for the contents. The face is 12 units smaller each way, which leaves a
// border of 6 in the edge colour. frameOut is written without a check, so it must point to a real
// variable.
GameObject* PopupFrame(const char* name, GameObject* parent, Vector2 size, const char* title,
                       GameObject** frameOut) {
    auto* root = FullScreen(name, parent);
    Panel("Dim", root, kDim);
    root->AddComponent<ReduceUIWhileActive>();
    // Touchable, so that a tap on an empty part of the popup stops here and does not reach what
    // lies behind it.
    auto* edge = Box("Popup", root, {0, 0}, size, kFrameEdge, true);
    Box("Face", edge, {0, 0}, {size.x - 12, size.y - 12}, kFrame);
    Caption("Title", edge, {0, size.y / 2 - 40}, 30, title, {size.x - 120, 50});
    *frameOut = edge;
    return root;
}

engine::Slider* Bar(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
    auto* back = Box(name, parent, position, size, Color(0.4f, 0.3f, 0.2f, 1));
    auto* fill = Box("Fill", back, {0, 0}, {0, 0}, Color(1, 0.75f, 0.2f, 1));
    auto& fillRect = engine::RectTransform::Of(fill);
    // The fill is pinned to the left edge and stretched over the full height with no width of its
    // own, so it starts empty and grows to the right as the slider drives it.
    fillRect.SetAnchors({0, 0}, {0, 1});
    fillRect.SetPivot({0, 0.5f});
    fillRect.SetSizeDelta({0, 0});
    auto* slider = back->AddComponent<engine::Slider>();
    slider->fillRect = &fillRect;
    // The bar only shows progress; the player must not be able to drag it.
    slider->SetInteractable(false);
    return slider;
}

// PopupFrame has to run first, as it sets the frame that the pots, slots and close button hang
// under. The loops fill sliderEnergies and listSlot from left to right, so an index in either list
// counts from the left.
GameObject* BuildCooking(GameObject* parent) {
    GameObject* frame = nullptr;
    auto* root = PopupFrame("CookingUI", parent, {500, 520}, "Cooking", &frame);
    auto* panel = root->AddComponent<CookingUI>();
    panel->popup = frame;
    Button<CookingUI>("ButtonClose", "X", frame, {215, 225}, {52, 52}, kRed, panel,
                      [](CookingUI& p) { p.Close(); });
    for (int i = 0; i < POTS; ++i) {
        // Gives -155, 0 and 155. Pots 140 wide leave gaps of 15, and the outer edges lie at 225,
        // inside the frame's half width of 250.
        const float x = -155.0f + 155.0f * static_cast<float>(i);
        auto* potObject = Box("Pot", frame, {x, 90}, {140, 200}, kCell);
        auto* pot = potObject->AddComponent<SliderEnergy>();
        pot->icon = Box("Icon", potObject, {0, 50}, {72, 72}, Color(0.75f, 0.5f, 0.3f, 1));
        pot->sliderEnergy = Bar("Bar", potObject, {0, 0}, {120, 18});
        engine::Text* countDown = Caption("TextCountDown", potObject, {0, -30}, 20, "", {130, 28});
        countDown->gameObject()->SetActive(false);
        pot->textCountDown = countDown;
        auto* skip = Button<SliderEnergy>("ButtonSkip", "Skip", potObject, {0, -70}, {110, 40}, kBlue, pot,
                                          [](SliderEnergy& p) { p.OnClickSkip(); });
        // Button names its label "Caption", and this lookup depends on that name.
        pot->textSkip = skip->FindChild("Caption")->GetComponent<engine::Text>();
        skip->SetActive(false);
        pot->btnSkip = skip;
        panel->sliderEnergies.emplace_back(pot);
    }
    Caption("Hint", frame, {0, -40}, 20, "Tap a material to cook it", {440, 30});
    for (std::size_t i = 0; i < COOKING_MATERIALS.size(); ++i) {
        // Gives -188, -94, 0, 94 and 188, so slots 84 wide stand 10 apart. A sixth material would
        // land at 282, outside the frame.
        const float x = -188.0f + 94.0f * static_cast<float>(i);
        const std::string name = std::string("Slot_") + COOKING_MATERIALS[i];
        auto* slotObject = Box(name.c_str(), frame, {x, -130}, {84, 110}, kCell, true);
        auto* slot = slotObject->AddComponent<Slot>();
        slot->slotID = COOKING_MATERIALS[i];
        auto* icon = Box("Icon", slotObject, {0, 14}, {64, 64}, Color::white());
        slot->icon = icon->GetComponent<engine::Image>();
        slot->textQuantity = Caption("TextQuantity", slotObject, {0, -38}, 22, "0", {80, 30});
        const engine::WeakRef<Slot> weak(slot);
        // The slot box is itself the button, so its click is wired by hand; the Button helper
        // would make another box with a caption.
        slotObject->AddComponent<engine::Button>()->onClick.AddListener(
            [weak] {
                if (Slot* target = weak.Get()) target->OnClickCook();
            },
            slot->Lifetime());
        panel->listSlot.emplace_back(slot);
    }
    return root;
}

// The pieces are made from back to front: drop area, table row, food cards, detail panel, buttons
// and, last, the dragged picture. Moving a block changes what covers what and which box gets a
// touch.
GameObject* BuildEating(GameObject* parent) {
    GameObject* frame = nullptr;
    auto* root = PopupFrame("EatingUI", parent, {500, 640}, "Dining table", &frame);
    auto* panel = root->AddComponent<EatingUI>();
    panel->popup = frame;
    // The middle of the panel takes a dropped food; it lies behind the cards and the buttons.
    panel->center = Box("Center", frame, {0, 40}, {480, 300}, Color(1, 1, 1, 0), true);
    Button<EatingUI>("ButtonClose", "X", frame, {215, 285}, {52, 52}, kRed, panel,
                     [](EatingUI& p) { p.Close(); });

    // The row rises into its place inside a still wrapper at each opening.
    auto* row = UiObject("SlotRow", frame);
    engine::RectTransform::Of(row).SetSizeDelta({420, 130});
    engine::RectTransform::Of(row).SetAnchoredPosition({0, 160});
    auto* holder = Box("SlotFoodHolder", row, {0, 0}, {420, 130}, Color(0.8f, 0.7f, 0.55f, 1), true);
    // One box serves as both the zone and the holder, so moving the holder carries the zone and
    // its slots along.
    panel->slotZone = holder;
    panel->slotFoodHolder = holder;
    for (int i = 0; i < TABLE_SLOTS; ++i) {
        auto* slotObject =
            Box("Slot", holder, {-135.0f + 135.0f * static_cast<float>(i), 0}, {110, 110}, kCell);
        auto* slot = slotObject->AddComponent<SlotEating>();
        auto* icon = Box("Icon", slotObject, {0, 0}, {84, 84}, Color::white());
        // The icon and the cancel button start hidden, so a new slot looks empty.
        icon->SetActive(false);
        slot->icon = icon->GetComponent<engine::Image>();
        auto* cancel = Button<SlotEating>("ButtonCancel", "X", slotObject, {42, 42}, {34, 34}, kRed, slot,
                                          [](SlotEating& s) { s.OnClickCancel(); });
        cancel->SetActive(false);
        slot->btnCancel = cancel;
        panel->slots.emplace_back(slot);
    }
    Caption("EnergyLabel", frame, {-40, 70}, 24, "Energy", {140, 34});
    panel->textEnergyTotal = Caption("TextEnergyTotal", frame, {50, 70}, 28, "0", {100, 34});

    for (int i = 0; i < FOOD_CARDS; ++i) {
        auto* cardObject =
            Box("FoodCard", frame, {-172.5f + 115.0f * static_cast<float>(i), -40}, {105, 130}, kCell, true);
        auto* card = cardObject->AddComponent<FoodElement>();
        // The highlight is 6 units larger than the card, so a rim of 3 shows on each side. It is
        // made before the icon and the count, which therefore stay above its half-transparent
        // colour.
        auto* select = Box("Select", cardObject, {0, 0}, {111, 136}, Color(1, 0.85f, 0.2f, 0.6f));
        select->SetActive(false);
        card->select = select;
        card->icon =
            Box("Icon", cardObject, {0, 15}, {76, 76}, Color::white())->GetComponent<engine::Image>();
        card->textCount = Caption("TextCount", cardObject, {0, -45}, 22, "x0", {100, 30});
        const engine::WeakRef<FoodElement> weak(card);
        // Listens for the pointer going down, so the card reacts as soon as the finger lands,
        // where a button click would wait for the release.
        cardObject->AddComponent<engine::EventTrigger>()->AddListener(
            engine::EventTriggerType::PointerDown,
            [weak](engine::PointerEventData&) {
                if (FoodElement* live = weak.Get()) live->OnPointerDown();
            },
            card->Lifetime());
        panel->foodElements.emplace_back(card);
    }

    auto* detail = Box("DetailPanel", frame, {0, -165}, {440, 90}, Color(0.9f, 0.84f, 0.7f, 1));
    panel->detailPanel = detail;
    panel->textFoodDetailName = Caption("TextFoodDetailName", detail, {-80, 18}, 24, "", {260, 34});
    Caption("EnergyLabel", detail, {-110, -20}, 20, "Energy", {120, 30});
    panel->textEnergyDetail = Caption("TextEnergyDetail", detail, {-30, -20}, 22, "", {80, 30});
    Button<EatingUI>("ButtonFind", "Find", detail, {150, 0}, {110, 48}, kFrameEdge, panel,
                     [](EatingUI& p) { p.OnClickFind(); });
    detail->SetActive(false);

    panel->btnEat = Button<EatingUI>("ButtonEat", "Eat", frame, {-95, -260}, {170, 64}, kGreen, panel,
                                     [](EatingUI& p) { p.OnClickEat(); });
    auto* upgradeObject = Box("ButtonUpgrade", frame, {110, -260}, {190, 64}, kBlue, true);
    // Wired by hand because UpgradeButton keeps references to both the engine button and its
    // label, which are set below once they exist.
    auto* upgrade = upgradeObject->AddComponent<UpgradeButton>();
    upgrade->passiveTutTemplate = "PassiveTutBuild";
    auto* upgradeControl = upgradeObject->AddComponent<engine::Button>();
    upgradeControl->targetGraphic = upgradeObject->GetComponent<engine::Image>();
    const engine::WeakRef<UpgradeButton> weakUpgrade(upgrade);
    upgradeControl->onClick.AddListener(
        [weakUpgrade] {
            if (UpgradeButton* live = weakUpgrade.Get()) live->OnClickUpgrade();
        },
        upgrade->Lifetime());
    upgrade->button = upgradeControl;
    upgrade->text = Caption("Caption", upgradeObject, {0, 0}, 20, "Upgrade", {180, 60});
    panel->btnUpgrade = upgrade;
    panel->passiveTutTemplate = ObjectTemplate{"PassiveTutBuild"};

    // Made last so that it is drawn over the cards and slots, and left untouchable so that it does
    // not catch the touches meant for what lies under the finger.
    auto* drag = Box("FoodDrag", frame, {0, 0}, {84, 84}, Color::white());
    drag->SetActive(false);
    panel->foodDrag = drag->GetComponent<engine::Image>();
    return root;
}

} // namespace

void RegisterKitchenInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate("CookingUI", BuildCooking);
    engine.RegisterTemplate("EatingUI", BuildEating);
}

} // namespace game
