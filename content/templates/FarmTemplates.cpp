// The island's animals, farm plots and decorations with their panels, the seed picker and the crop cutter,
// and the crops the content draws. Art is placeholders and plain shapes until pictures exist.
#include "content/templates/FarmTemplates.h"

#include "content/scenes/SceneParts.h"
#include "content/templates/MapTemplates.h"
#include "core/pool/AnimatorSkeletonController.h"
#include "data/records/sheets/PlantData.h"
#include "data/tables/ConfigWrapperPlant.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/BoxCollider2D.h"
#include "engine/world2d/SortingGroup.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "objects/MapObjectButton.h"
#include "objects/animals/Animal.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Cropcutter.h"
#include "objects/farms/Farm.h"
#include "objects/farms/HarvestCropUI.h"
#include "objects/farms/InputGarden.h"
#include "objects/farms/PlantCatalogue.h"
#include "objects/farms/PlantDetail.h"
#include "objects/farms/PlantElement.h"
#include "objects/farms/PlantingUI.h"
#include "progression/tutorial/PassiveTutorialObject.h"
#include "world/harvest/HarvestMineralUI.h"

#include <array>
#include <string>

namespace game {

namespace {
using namespace sceneparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The crops the content draws: each id's growth stages and seedling picture.
constexpr std::array<const char*, 2> kCrops = {"p_01", "p_02"};
// Each hint name is used twice: RegisterFarmTemplates() registers the builder under it, and the
// farm or the seed picker stores it to ask for the hint later. Sharing the constant keeps the two
// in step.
constexpr const char* MAP_HINT_TEMPLATE = "PassiveTutHint";
constexpr const char* UI_HINT_TEMPLATE = "PassiveTutHintUI";
// The animals' poses run on the workers' state machine: it has Idle, Walk, Touch and Eat.
constexpr const char* POSE_MACHINE = "character";

const Color kInk(0.25f, 0.16f, 0.08f, 1);
const Color kPanel(0.96f, 0.91f, 0.78f, 0.95f);
const Color kDim(0, 0, 0, 0.35f);

// Makes a child of its own for the picture, so the scale set here touches only the sprite and not
// the parent or its other children.
engine::SpriteRenderer* Picture(const char* name, GameObject* parent, const std::string& address,
                                engine::Vector3 at, float size, int order = 0) {
    auto* picture = GameObject::Create(name, parent);
    picture->transform().localPosition = at;
    picture->transform().localScale = {size, size, 1};
    auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::SpriteLibrary::Current().Load(address);
    renderer->sortingLayerName = "Midground";
    renderer->sortingOrder = order;
    return renderer;
}

// A panel floating over a map object: a hidden world canvas with texts that the object keeps current.
GameObject* MapPanel(const char* name, GameObject* parent, float height) {
    auto* panel = GameObject::Create(name, parent);
    panel->transform().localPosition = {0, height, 0};
    WorldCanvas(panel);
    // Panels start hidden and their contents are built while they are off; the owning object
    // switches them on.
    panel->SetActive(false);
    return panel;
}

// Used by the two popups, where sizes are in canvas units. Texts that hang over a map object go
// through ObjectText() instead.
engine::Text* MapText(const char* name, GameObject* parent, Vector2 at) {
    auto* label = Label(name, parent, at, 20, {200, 30});
    label->color = kInk;
    label->raycastTarget = false;
    return label;
}

// A light card behind a panel's texts, so they read over any picture behind the object (world units).
void TextCard(GameObject* panel, Vector2 centre, Vector2 size) {
    // Callers make the card before the texts, so it comes ahead of them among the panel's
    // children. It ignores touches, so taps reach what lies behind it.
    auto* card = UiObject("Card", panel);
    auto& rt = engine::RectTransform::Of(card);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(centre);
    auto* image = card->AddComponent<engine::Image>();
    image->color = kPanel;
    image->raycastTarget = false;
}

// A text over a map object; `at` in canvas units from its parent's centre.
engine::Text* ObjectText(const char* name, GameObject* parent, Vector2 at) {
    // The division turns canvas units into the world units that WorldText() expects. TextCard()
    // takes world units directly, so numbers cannot be moved from one to the other unchanged.
    return WorldText(name, parent, at / WORLD_TEXT_UNITS, 24, {260, 36}, kInk);
}

// A touchable part of a panel: its square runs `action` on the object it belongs to.
template <class Owner>
GameObject* MapButton(const char* name, GameObject* parent, const char* picture, Owner* owner,
                      void (Owner::*action)()) {
    constexpr float kSize = 0.45f;
    // The picture goes on a "Sprite" child, so its scale of 0.45 does not shrink the button's
    // touch square or a text put on the button. Order 110 keeps it in front of the bubbles at 100.
    Picture("Sprite", GameObject::Create(name, parent), picture, {}, kSize, 110);
    // The button made on the line above is fetched back by name, so the name must be unique among
    // the parent's children.
    GameObject* button = parent->FindChild(name);
    auto* shape = button->AddComponent<engine::BoxCollider2D>();
    shape->SetSize({kSize, kSize});
    // The button does not keep its owner alive; a click after the owner is gone does nothing.
    engine::WeakRef<Owner> weak(owner);
    button->AddComponent<MapObjectButton>()->onClick = [weak, action] {
        if (Owner* target = weak.Get()) (target->*action)();
    };
    return button;
}

// The footprint's size in world units: the picture stands over the footprint's diamond, as wide as it.
float Width(engine::Vector2Int size) {
    // The mean of the two sides: a 2 by 2 footprint gives 2 and a 3 by 2 one gives 2.5. The touch
    // shape, the picture sizes and the panel heights of all three object kinds follow from it.
    return static_cast<float>(size.x + size.y) / 2.0f;
}

// Sets up what animals, farms and decorations share, and returns the avatar holder, not the root.
// `object` must already be a component on its own root, because the touch shape and the avatar are
// attached there.
GameObject* Root(const std::string& id, engine::Vector2Int size, GameObject* parent, MoveableObject* object) {
    (void)parent;
    object->id = id;
    object->area.size = size;
    const float width = Width(size);
    auto* shape = object->gameObject()->AddComponent<engine::BoxCollider2D>();
    shape->SetSize({width, width});
    // Raised by half its height so the square stands on the object's origin: for a width of 2 it
    // reaches from x = -1 to 1 and from y = 0 to 2.
    shape->SetOffset({0, width / 2.0f});
    auto* avatar = GameObject::Create("Avatar", object->gameObject());
    object->avatarHolder = avatar;
    return avatar;
}

// ---- Map objects ---------------------------------------------------------------------------------

GameObject* BuildAnimal(const std::string& id, engine::Vector2Int size, GameObject* parent) {
    // The root is created first and the component added to it before Root() is called, which needs
    // both. The builders for farms and decorations keep the same order.
    auto* root = GameObject::Create(id, parent);
    auto* animal = root->AddComponent<Animal>();
    GameObject* avatar = Root(id, size, parent, animal);
    const float width = Width(size);
    // Both poses are the animal's drawn figure ("Skeletons/<id>/<animation>_<frame>.png"), its frames
    // following the state the pose's machine plays; the back pose is the figure seen turned away.
    for (int pose = 0; pose < 2; ++pose) {
        // The loop number is also the index into `anim` and `animHolders`, so a pose's controller
        // and its holder are always found under the same number.
        auto* holder = GameObject::Create(pose == Animal::FRONT ? "Front" : "Back", avatar);
        auto* figure = holder->AddComponent<engine::SkeletonAnimation>();
        figure->skeletonName = id;
        figure->sortingLayerName = "Midground";
        holder->AddComponent<engine::Animator>()->controllerName = POSE_MACHINE;
        animal->anim[static_cast<std::size_t>(pose)] = holder->AddComponent<AnimatorSkeletonController>();
        animal->animHolders[static_cast<std::size_t>(pose)] = holder;
    }
    // The three panels share one spot above the animal, so they are meant to be shown one at a
    // time; each is hidden when built.
    const float above = width * 1.2f;
    auto* harvest = MapPanel("PanelHarvest", root, above);
    Picture("Bubble", harvest, "Gameplay/bubble_blue.png", {}, 0.6f, 100);
    animal->panelHarvest = harvest;
    auto* hungry = MapPanel("PanelHungry", root, above);
    Picture("Bubble", hungry, "Gameplay/bubble_red.png", {}, 0.6f, 100);
    animal->panelHungry = hungry;
    auto* grow = MapPanel("PanelGrow", root, above);
    animal->panelGrow = grow;
    // The card spans y from -0.06 to 0.56, behind the two texts. The button below is moved down to
    // -0.35 and stays clear of it.
    TextCard(grow, {0, 0.25f}, {1.6f, 0.62f});
    animal->textAnimalName = ObjectText("TextAnimalName", grow, {0, 40});
    animal->textTimeHarvest = ObjectText("TextTimeHarvest", grow, {0, 10});
    GameObject* button = MapButton("BtnComplete", grow, "Icons/ss_001.png", animal, &Animal::OnClickComplete);
    // MapButton() leaves the button on the panel's origin, so its place is set afterwards. The gem
    // price is a child of the button and moves with it.
    button->transform().localPosition = {0, -0.35f, 0};
    animal->btnComplete = button;
    animal->textGemComplete = ObjectText("TextGemComplete", button, {0, 0});
    // "Sprite" is the picture child that MapButton() makes, so renaming it there would leave this
    // field empty.
    animal->iconGem = button->FindChild("Sprite");
    return root;
}

GameObject* BuildFarm(const std::string& id, engine::Vector2Int size, GameObject* parent) {
    auto* root = GameObject::Create(id, parent);
    auto* farm = root->AddComponent<Farm>();
    GameObject* avatar = Root(id, size, parent, farm);
    const float width = Width(size);
    // The plot's own picture on the avatar holder, the crop above it in its own sorting group.
    avatar->transform().localPosition = {};
    // The ground is drawn by the avatar holder itself, which leaves its child free for the crop.
    auto* ground = avatar->AddComponent<engine::SpriteRenderer>();
    ground->sprite = engine::SpriteLibrary::Current().Load(MapTemplatePicture(id));
    ground->sortingLayerName = "Midground";
    auto* cropHolder = GameObject::Create("Crop", avatar);
    // The group sorts the crop as one unit on its layer, and the farm keeps it so it can adjust
    // that order.
    auto* group = cropHolder->AddComponent<engine::SortingGroup>();
    group->sortingLayerName = "Midground";
    farm->cropGroup = group;
    // The sprite is a slot for the farm to fill as the crop grows. It is 0.8 of the plot's width
    // and centred half a width up, and it stays hidden until there is a crop to show.
    engine::SpriteRenderer* crop =
        Picture("CropSprite", cropHolder, "", {0, width / 2.0f, 0}, width * 0.8f, 1);
    crop->gameObject()->SetActive(false);
    farm->cropSprite = crop;
    auto* detail = MapPanel("PlantDetailPanel", root, width * 1.1f);
    TextCard(detail, {0, 0.25f}, {1.6f, 0.62f});
    farm->textNamePlant = ObjectText("TextNamePlant", detail, {0, 40});
    farm->textTimePlant = ObjectText("TextTimePlant", detail, {0, 10});
    GameObject* button = MapButton("BtnComplete", detail, "Icons/ss_001.png", farm, &Farm::OnClickComplete);
    button->transform().localPosition = {0, -0.35f, 0};
    farm->textGemComplete = ObjectText("TextGemComplete", button, {0, 0});
    farm->iconGem = button->FindChild("Sprite");
    engine::WeakRef<Farm> weak(farm);
    farm->plantDetailPanel = detail;
    // The bubble is given the plot's own touch shape, which Root() added earlier, so this call
    // must come after Root().
    HarvestMineralUI* bubble =
        BuildHarvestBubble(root, width * 1.1f, root->GetComponent<engine::BoxCollider2D>());
    // The handler is set here because the bubble knows nothing of farms; the weak reference makes
    // it harmless once the plot is gone.
    bubble->onClick = [weak] {
        if (Farm* owner = weak.Get()) owner->TryHarvest(true);
    };
    farm->harvestUI = bubble;
    // A child of the bubble, so it appears and disappears with it; the farm keeps the renderer to
    // set the picture of the ripe crop.
    engine::SpriteRenderer* icon = Picture("HarvestIcon", bubble->gameObject(), "", {0, 0.05f, 0}, 0.4f, 101);
    farm->harvestIcon = icon;
    // Only the template's name is stored. It is resolved when the hint is needed, so
    // RegisterFarmTemplates() must have run by then.
    farm->hintTemplate = MAP_HINT_TEMPLATE;
    return root;
}

GameObject* BuildDecoration(const std::string& id, engine::Vector2Int size, GameObject* parent) {
    auto* root = GameObject::Create(id, parent);
    auto* decoration = root->AddComponent<Decoration>();
    GameObject* avatar = Root(id, size, parent, decoration);
    const float width = Width(size);
    // Centred half a width up and one width across, which puts the picture over the touch square
    // made by Root().
    Picture("Sprite", avatar, MapTemplatePicture(id), {0, width / 2.0f, 0}, width);
    const float above = width * 1.1f;
    auto* harvest = MapPanel("PanelHarvest", root, above);
    Picture("Bubble", harvest, "Gameplay/bubble_blue.png", {}, 0.6f, 100);
    auto* icon = UiObject("IconReward", harvest);
    // This size is in world units, as in TextCard(), because the icon lies directly on the panel's
    // world canvas.
    engine::RectTransform::Of(icon).SetSizeDelta({0.35f, 0.35f});
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->raycastTarget = false;
    // Left without a picture; the decoration sets the one for its current reward through this
    // field.
    decoration->iconReward = iconImage;
    decoration->panelHarvest = harvest;
    auto* countDown = MapPanel("PanelCountDown", root, above);
    TextCard(countDown, {0, -0.05f}, {1.6f, 0.62f});
    decoration->textCountDown = ObjectText("TextCountDown", countDown, {0, 10});
    decoration->textCharge = ObjectText("TextCharge", countDown, {0, -20});
    decoration->panelCountDown = countDown;
    // The button has a panel to itself, so it can be offered whether or not a reward or a
    // countdown is showing.
    auto* putAway = MapPanel("PanelPutAway", root, above);
    MapButton("BtnPutAway", putAway, "UI/button_brown.png", decoration, &Decoration::OnClickPutAway);
    decoration->panelPutAway = putAway;
    // The name hangs on the root and not in a panel, so it is switched separately. It is made at
    // the centre and then lifted to the panels' height in world units.
    engine::Text* name = ObjectText("TextName", root, {0, 0});
    name->transform().localPosition = {0, above, 0};
    name->gameObject()->SetActive(false);
    decoration->textName = name;
    return root;
}

// The hint that points at the first plot, and its twin inside the seed picker.
GameObject* BuildMapHint(GameObject* parent) {
    auto* root = GameObject::Create(MAP_HINT_TEMPLATE, parent);
    Picture("Arrow", root, "Gameplay/arrow_find.png", {}, 0.6f, 200);
    // The hint is recognised by this id and not by its template name, so it must be the one that
    // the farm uses.
    root->AddComponent<PassiveTutorialObject>()->id = Farm::PLOT_HINT_ID;
    return root;
}

// The picker's hint is a canvas image, since it lives among interface elements and not in the
// world. It takes no touches, so the seed under the arrow can still be tapped.
GameObject* BuildInterfaceHint(GameObject* parent) {
    auto* root = UiObject(UI_HINT_TEMPLATE, parent);
    auto& rect = engine::RectTransform::Of(root);
    rect.SetSizeDelta({64, 64});
    auto* image = root->AddComponent<engine::Image>();
    image->sprite = engine::SpriteLibrary::Current().Load("Gameplay/arrow_find.png");
    image->raycastTarget = false;
    root->AddComponent<PassiveTutorialObject>()->id = PlantingUI::HINT_ID;
    return root;
}

// ---- Popups --------------------------------------------------------------------------------------

GameObject* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color colour) {
    // The box has an image that may catch the pointer, so callers turn off `raycastTarget` on
    // those that must let touches through.
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    go->AddComponent<engine::Image>()->color = colour;
    return go;
}

GameObject* BuildPlantingUI(GameObject* parent) {
    auto* root = FullScreen("PlantingUI", parent);
    auto* picker = root->AddComponent<PlantingUI>();
    // The backdrop takes the taps beside the list: they close the picker.
    engine::Image* backdrop = Panel("Background", root, kDim);
    engine::WeakRef<PlantingUI> weak(picker);
    // The listener is tied to the picker's lifetime and also checks a weak reference, so a late
    // tap cannot reach a destroyed picker.
    backdrop->gameObject()->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (PlantingUI* owner = weak.Get()) owner->OnClickClose();
        },
        picker->Lifetime());
    picker->background = backdrop->gameObject();
    auto* list = Box("PopupSeed", root, {0, -300}, {520, 160}, kPanel);
    auto& listRect = engine::RectTransform::Of(list);
    listRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    picker->popupSeed = list;
    const auto& plants = ConfigWrapperPlant::GetAllPlants();
    const float step = 120;
    // Centres the row on the list: three plants start at -120 and stand at -120, 0 and 120. The
    // check for an empty table matters because the size is unsigned, and subtracting 1 from zero
    // would wrap to a huge number.
    const float first = -step * static_cast<float>(plants.size() > 0 ? plants.size() - 1 : 0) / 2.0f;
    for (std::size_t i = 0; i < plants.size(); ++i) {
        const PlantData& row = plants[i];
        auto* elementObject = Box("PlantElement", list, {first + step * static_cast<float>(i), 10},
                                  {100, 100}, Color(0.87f, 0.8f, 0.64f, 1));
        auto* element = elementObject->AddComponent<PlantElement>();
        element->id = row.id;
        element->grayMat = engine::Material::Grey();
        auto* icon = Box("Icon", elementObject, {0, 10}, {72, 72}, Color::white());
        auto* iconImage = icon->GetComponent<engine::Image>();
        iconImage->raycastTarget = false;
        // Only crops registered in PlantCatalogue have a seedling picture to load; any other plant
        // keeps a plain white square. RegisterFarmTemplates() registers the crops before the popup
        // can be built.
        if (PlantCatalogue::IsKnown(row.id))
            iconImage->sprite = engine::SpriteLibrary::Current().Load("Gameplay/" + row.id + "_0.png");
        element->icon = iconImage;
        element->textAmount = MapText("TextAmount", elementObject, {0, -40});
        // Slightly larger than the element, so 4 units show on each side. It must not catch the
        // pointer, or the drag and click listeners on the element would stop receiving events
        // while it is selected.
        auto* selection = Box("Selection", elementObject, {0, 0}, {108, 108}, Color(1, 0.85f, 0.2f, 0.5f));
        selection->GetComponent<engine::Image>()->raycastTarget = false;
        selection->SetActive(false);
        element->selection = selection;
        // Declared inside the loop, so each pair of handlers holds the element of its own turn and
        // not the last one made.
        engine::WeakRef<PlantElement> seed(element);
        auto* events = elementObject->AddComponent<engine::EventTrigger>();
        // Dragging and clicking are separate events on the same element: a drag carries the seed
        // to a plot, a click goes to OnClick().
        events->AddListener(
            engine::EventTriggerType::Drag,
            [seed](engine::PointerEventData&) {
                if (PlantElement* owner = seed.Get()) owner->OnDrag();
            },
            element->Lifetime());
        events->AddListener(
            engine::EventTriggerType::PointerClick,
            [seed](engine::PointerEventData&) {
                if (PlantElement* owner = seed.Get()) owner->OnClick();
            },
            element->Lifetime());
    }
    auto* dragged = Box("PlantImage", root, {0, 0}, {80, 80}, Color::white());
    auto* draggedImage = dragged->GetComponent<engine::Image>();
    // The picture stands for the seed being dragged, so it must not block the pointer from what
    // lies under it.
    draggedImage->raycastTarget = false;
    dragged->SetActive(false);
    picker->plantImage = draggedImage;
    auto* detailObject = Box("PopupDetail", root, {0, -160}, {220, 80}, kPanel);
    detailObject->GetComponent<engine::Image>()->raycastTarget = false;
    auto* detail = detailObject->AddComponent<PlantDetail>();
    detail->textPlant = MapText("TextPlant", detailObject, {0, 15});
    detail->textTime = MapText("TextTime", detailObject, {0, -15});
    detailObject->SetActive(false);
    // The detail box starts hidden; the picker keeps the component and fills its two texts for the
    // chosen plant.
    picker->popupDetail = detail;
    picker->hintTemplate = UI_HINT_TEMPLATE;
    // Added to the popup's root, so it exists exactly as long as the picker does.
    root->AddComponent<InputGarden>();
    return root;
}

GameObject* BuildHarvestCropUI(GameObject* parent) {
    // No backdrop: the plots under the popup stay within reach of the finger.
    auto* root = FullScreen("HarvestCropUI", parent);
    auto* popup = root->AddComponent<HarvestCropUI>();
    auto* button = Box("PopupCutter", root, {0, -300}, {120, 120}, kPanel);
    engine::WeakRef<HarvestCropUI> weak(popup);
    // The event is the pointer leaving the cutter's box, not a click: pulling the cutter out of
    // its box is what calls OnPointerExitCutter(). The pointer must be caught by this box, so its
    // image keeps taking raycasts.
    button->AddComponent<engine::EventTrigger>()->AddListener(
        engine::EventTriggerType::PointerExit,
        [weak](engine::PointerEventData&) {
            if (HarvestCropUI* owner = weak.Get()) owner->OnPointerExitCutter();
        },
        popup->Lifetime());
    popup->popupCutter = button;
    // 130 against the button's 120 leaves a rim of 5 units on each side. It lets the pointer
    // through, or it would hide the box beneath from the exit event.
    auto* select = Box("Select", button, {0, 0}, {130, 130}, Color(1, 0.85f, 0.2f, 0.5f));
    select->GetComponent<engine::Image>()->raycastTarget = false;
    select->SetActive(false);
    popup->select = select;
    auto* guide = Box("GuidePanel", root, {0, -180}, {360, 60}, kPanel);
    guide->GetComponent<engine::Image>()->raycastTarget = false;
    // The text never changes, so no reference to it is kept; the popup only shows or hides the
    // panel around it.
    MapText("Text", guide, {0, 0})->text = "Drag the cutter over ripe crops";
    guide->SetActive(false);
    popup->guidePanel = guide;
    auto* cutter = Box("PropCutter", root, {0, 0}, {90, 90}, Color(0.75f, 0.75f, 0.8f, 1));
    // The cutter moves over the plots with the finger, so it must not stand between the pointer
    // and the crops.
    cutter->GetComponent<engine::Image>()->raycastTarget = false;
    cutter->AddComponent<Cropcutter>();
    cutter->SetActive(false);
    popup->propCutter = cutter;
    return root;
}

} // namespace

// Covers only the three kinds this code builds and returns null for any other, so the caller must
// be ready to build those itself. `size` is the footprint in cells, from which Width() derives the
// measures.
GameObject* BuildFarmObjectTemplate(const std::string& id, MapObjectKind kind, engine::Vector2Int size,
                                    GameObject* parent) {
    switch (kind) {
    case MapObjectKind::Animal:
        return BuildAnimal(id, size, parent);
    case MapObjectKind::Farm:
        return BuildFarm(id, size, parent);
    case MapObjectKind::Decoration:
        return BuildDecoration(id, size, parent);
    default:
        return nullptr;
    }
}

void RegisterFarmTemplates() {
    for (const char* crop : kCrops)
        PlantCatalogue::Register(crop);
    // These names are how the engine finds the builders. The two popup names must match the ones
    // in FarmPopupTemplates(), and the hint names those stored in the farm and the picker.
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(MAP_HINT_TEMPLATE, BuildMapHint);
    engine.RegisterTemplate(UI_HINT_TEMPLATE, BuildInterfaceHint);
    engine.RegisterTemplate("PlantingUI", BuildPlantingUI);
    engine.RegisterTemplate("HarvestCropUI", BuildHarvestCropUI);
}

// Only describes the popups for whoever opens them; building them still depends on
// RegisterFarmTemplates() having registered the same two names.
std::vector<PopupTemplate> FarmPopupTemplates() {
    return {PlantingUI::TemplateOf("PlantingUI"), HarvestCropUI::TemplateOf("HarvestCropUI")};
}

} // namespace game
