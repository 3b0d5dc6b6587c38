// The chest panel, the sickle and the bomb cards, as scene data: plain boxes and labels until pictures
// exist for them.
#include "content/ui/island/MineralVariantInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/scene/Engine.h"
#include "engine/ui/events/EventTrigger.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/SpriteLibrary.h"
#include "objects/sickle/SickleController.h"
#include "objects/sickle/SickleIcon.h"
#include "progression/rewards/PopupGiftElement.h"
#include "ui/panels/chest/BubbleChest.h"
#include "ui/panels/chest/ChestElement.h"
#include "ui/panels/chest/OpenChest.h"
#include "ui/panels/chest/OpenChestPanel.h"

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

// Builds the chest panel, its reward row, the sickle icon and the sickle button out of boxes and
// labels. Each builder creates its objects under the given parent, adds the controller component
// and then fills that controller's fields with the parts it has just made. Registration hands
// three of the builders to the engine under fixed names, while the sickle button is built straight
// onto the bottom bar. Views refer to templates they need later by the same names, so a changed
// name must go through the constants here. Taps travel back to the controllers through callbacks
// that check a weak reference first.
constexpr const char* kChestPanel = "OpenChestPanel";
constexpr const char* kGiftRow = "PopupGiftElement";
constexpr const char* kSickleIcon = "SickleIcon";

const Color kDim(0, 0, 0, 0.6f);

constexpr ButtonLook kButtons = PlainButtons(24, 0).CaptionOverAll();

// Shows a drawn picture on an image in place of its colour; false (the image keeps its colour and its
// caption) when the picture is not there.
bool Picture(engine::Image* image, const char* address) {
    // A missing picture can show up as a null sprite or as a sprite with an empty texture, and
    // both count as not there. The image is left untouched in that case, so the caller can put a
    // caption over its plain colour.
    engine::SpritePtr sprite = engine::SpriteLibrary::Current().Load(address);
    if (image == nullptr || sprite == nullptr || sprite->texture.empty()) return false;
    image->sprite = std::move(sprite);
    // White replaces the plain box colour, which would otherwise tint the picture.
    image->color = Color::white();
    return true;
}

// Both texts start empty and the icon starts as a white square; the row component receives
// references to all three so that it can be filled for one reward. The opening view names this
// template for its rows, and the reward popup uses the same name.
GameObject* BuildGiftRow(GameObject* parent) {
    GameObject* go = Box(kGiftRow, parent, {0, 0}, {110, 130}, kCell);
    auto* row = go->AddComponent<PopupGiftElement>();
    row->icon = BoxImage("Icon", go, {0, 15}, {72, 72}, Color::white());
    row->textQuantity = Caption("Quantity", go, {0, -42}, 22, "", {110, 30});
    row->textName = Caption("Name", go, {0, 52}, 16, "", {110, 24});
    return go;
}

// The opening view: the box, the rows that pop up, the title and the prompt to go on.
OpenChest* BuildOpeningView(GameObject* root) {
    // The dim colour sits on the view itself, and everything else is a child of it, so switching
    // this one object hides or shows the box, the title, the rows and the prompt together.
    GameObject* view = FullScreen("OpenChest", root);
    view->AddComponent<engine::Image>()->color = kDim;
    auto* opening = view->AddComponent<OpenChest>();
    opening->title = Caption("Title", view, {0, 360}, 40, "Congratulations!", {600, 70}, Color::white());
    // The three boxes share one spot and all start hidden. Their order in boxGroup is the kind
    // index, so Box_0 must stay first and Box_2 last.
    for (int kind = 0; kind < 3; ++kind) {
        GameObject* box =
            Box(("Box_" + std::to_string(kind)).c_str(), view, {0, 120}, {260, 260}, Color(1, 1, 1, 0));
        auto* skeleton = box->AddComponent<engine::SkeletonGraphic>();
        skeleton->skeletonName = "chest_box";
        skeleton->startingAnimation = "idle";
        // Without looping, the starting animation runs through once and does not repeat.
        skeleton->startingLoop = false;
        box->AddComponent<UISkeletonAnimationController>();
        box->SetActive(false);
        opening->boxGroup.emplace_back(box);
    }
    // This object is not switched off by itself; at the start it is hidden because the whole view
    // is. OpenChest gets a reference to it, apart from the title and the prompt, which hang
    // directly under the view.
    GameObject* congratulation = UiObject("Congratulation", view);
    opening->congratulationPanel = congratulation;
    GameObject* holder = UiObject("Rewards", congratulation);
    auto& holderRect = engine::RectTransform::Of(holder);
    holderRect.SetSizeDelta({640, 140});
    holderRect.SetAnchoredPosition({0, -160});
    // The rows are spaced by the layout, not placed by hand. At the row template's width of 110,
    // five rows take 5 * 110 + 4 * 12 = 598 of the holder's 640, while a sixth would need 720.
    auto* layout = holder->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 12;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    opening->elementHolder = holder;
    // The row is named, not built here, so the template must be registered under this name before
    // rows are made from it.
    opening->elementTemplate = {kGiftRow};
    opening->continueText =
        Caption("Continue", view, {0, -330}, 26, "Tap to continue", {500, 50}, Color::white())->gameObject();
    view->SetActive(false);
    return opening;
}

// Build order is also drawing order here: the dim comes first, then the popup frame with its
// parts, and the opening view last. Parts added to the frame therefore stay beneath the opening
// view, whatever their position.
GameObject* BuildChestPanel(GameObject* parent) {
    GameObject* root = FullScreen(kChestPanel, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<OpenChestPanel>();
    GameObject* frame = Box("Popup", root, {0, 0}, {720, 900}, kFrameEdge);
    // The face is 12 units smaller than the frame in both directions, which leaves an edge of 6
    // all round. It is paint alone and takes no taps.
    BoxImage("Face", frame, {0, 0}, {708, 888}, kFrame)->raycastTarget = false;
    panel->popup = frame;
    // The chest art of each kind, the glow behind it.
    panel->fxChest = BoxImage("Glow", frame, {0, 120}, {300, 300}, Color(1, 0.95f, 0.6f, 0.6f));
    const char* art[] = {"Chest2", "Chest3", "Chest4"};
    const Color tints[] = {Color(0.6f, 0.4f, 0.2f, 1), Color(0.7f, 0.7f, 0.75f, 1),
                           Color(0.95f, 0.8f, 0.2f, 1)};
    // Kinds count from 0, but the art and the panel's fields count from 2. Kind 1, for instance,
    // is named "Chest3", loads "Minerals/r_003.png" and ends up in chest3. All three lie on the
    // same spot in front of the glow.
    for (int kind = 0; kind < 3; ++kind) {
        engine::Image* chest = BoxImage(art[kind], frame, {0, 120}, {200, 170}, tints[kind]);
        chest->sprite =
            engine::SpriteLibrary::Current().Load("Minerals/r_00" + std::to_string(kind + 2) + ".png");
        (kind == 0 ? panel->chest2 : kind == 1 ? panel->chest3 : panel->chest4) = chest->gameObject();
    }
    // There is one bubble for each entry of START_POSITIONS, so the two counts cannot drift apart.
    // All are built at the centre of the frame; the table's positions are not applied here.
    for (std::size_t j = 0; j < OpenChestPanel::START_POSITIONS.size(); ++j) {
        GameObject* go = Box("Bubble", frame, {0, 0}, {90, 90}, Color(0.8f, 0.92f, 1, 0.9f));
        auto* bubble = go->AddComponent<BubbleChest>();
        bubble->bubbleIcon = BoxImage("Icon", go, {0, 8}, {56, 56}, Color::white());
        bubble->quantityText = Caption("Quantity", go, {0, -30}, 18, "", {90, 24});
        panel->bubbles.emplace_back(bubble);
    }
    // The chance list, shown by the info button.
    GameObject* info = Box("Info", frame, {0, -20}, {660, 560}, kCell);
    panel->popupInfo = info;
    // Rows step down by 60 with a height of 54, leaving gaps of 6. Row 0 is at y 240 and row 8 at
    // y -240, whose lower edge at -267 is still inside the box's half height of 280. A tenth row
    // would fall outside it.
    for (int i = 0; i < OpenChestPanel::CHANCE_ROWS; ++i) {
        GameObject* go = Box("Chance", info, {0, 240.0f - 60.0f * static_cast<float>(i)}, {620, 54}, kFrame);
        auto* row = go->AddComponent<ChestElement>();
        // The background is the row's own box image, so a change of its colour repaints the whole
        // row behind its texts.
        row->background = go->GetComponent<engine::Image>();
        row->iconItem = BoxImage("Icon", go, {-270, 0}, {44, 44}, Color::white());
        row->nameText = Caption("Name", go, {-90, 0}, 20, "", {260, 44});
        row->quantityText = Caption("Quantity", go, {110, 0}, 20, "", {100, 44});
        row->rateText = Caption("Rate", go, {240, 0}, 22, "", {100, 44});
        panel->elements.emplace_back(row);
    }
    // The caption is empty because the price icon and the price text are laid over the button
    // below, side by side, and the panel fills them in.
    GameObject* open = Button<OpenChestPanel>(
        "ButtonOpen", "", frame, {0, -360}, {240, 80}, kGreen, panel,
        [](OpenChestPanel& p) { p.OnClickOpen(); }, kButtons);
    panel->openChestBtn = open;
    panel->iconBtn = BoxImage("Icon", open, {-60, 0}, {48, 48}, Color::white());
    panel->quantityBtnText = Caption("Price", open, {30, 0}, 28, "", {120, 60}, Color::white());
    // The chance list covers y from -300 to 260. This button and the close button at y 390, and
    // the open button at y -360, lie clear of it and stay within reach while the list is shown.
    Button<OpenChestPanel>(
        "ButtonInfo", "?", frame, {-300, 390}, {56, 56}, kFrameEdge, panel,
        [](OpenChestPanel& p) { p.ShowInfo(); }, kButtons);
    Button<OpenChestPanel>(
        "ButtonClose", "X", frame, {300, 390}, {56, 56}, kRed, panel, [](OpenChestPanel& p) { p.Close(); },
        kButtons);
    // Built last and under the root rather than the frame, so it covers the full screen above the
    // popup.
    OpenChest* opening = BuildOpeningView(root);
    panel->popupOpen = opening;
    // Leaving the opening view closes the panel.
    opening->OnClickContinue = [weak = engine::WeakRef<OpenChestPanel>(panel)] {
        // The weak reference makes a late tap do nothing once the panel is gone.
        if (OpenChestPanel* live = weak.Get()) live->Close();
    };
    return root;
}

// The visible picture takes no taps; a separate clear child does. That split lets the touch area
// be switched off while the picture stays visible and keeps moving.
GameObject* BuildSickleIcon(GameObject* parent) {
    GameObject* go = Box(kSickleIcon, parent, {0, 0}, {96, 96}, Color(0.75f, 0.75f, 0.8f, 1));
    go->GetComponent<engine::Image>()->raycastTarget = false;
    auto* icon = go->AddComponent<SickleIcon>();
    // The caption is a fallback, added just when no picture could be loaded.
    if (!Picture(go->GetComponent<engine::Image>(), "UI/sickle.png"))
        Caption("Mark", go, {0, 0}, 22, "Sickle", {96, 96}, kInk);
    // The finger is caught by an invisible picture while the icon rests, and let go of while it is dragged.
    engine::Image* catcher = BoxImage("Catcher", go, {0, 0}, {120, 120}, Color(1, 1, 1, 0));
    // The catcher is 120 wide against the icon's 96, so a finger may miss the picture by 12 units
    // on each side and still take hold.
    icon->invisibleRaycastImage = catcher->gameObject();
    auto* trigger = catcher->gameObject()->AddComponent<engine::EventTrigger>();
    engine::WeakRef<SickleIcon> weak(icon);
    // The three listeners report the stages of a touch to the icon. Each is registered with the
    // icon's lifetime and also checks the weak reference, so no call reaches an icon that is gone.
    trigger->AddListener(
        engine::EventTriggerType::PointerDown,
        [weak](engine::PointerEventData&) {
            if (SickleIcon* live = weak.Get()) live->OnDown();
        },
        icon->Lifetime());
    // A click needs both press and release on the catcher, which is what OnUpAsButton stands for;
    // a finger that slides off is reported through OnExit instead.
    trigger->AddListener(
        engine::EventTriggerType::PointerClick,
        [weak](engine::PointerEventData&) {
            if (SickleIcon* live = weak.Get()) live->OnUpAsButton();
        },
        icon->Lifetime());
    trigger->AddListener(
        engine::EventTriggerType::PointerExit,
        [weak](engine::PointerEventData&) {
            if (SickleIcon* live = weak.Get()) live->OnExit();
        },
        icon->Lifetime());
    return go;
}

} // namespace

// The row and the icon are registered along with the panel because the opening view and the sickle
// controller refer to them by name alone.
void RegisterMineralVariantInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(kChestPanel, BuildChestPanel);
    engine.RegisterTemplate(kGiftRow, BuildGiftRow);
    engine.RegisterTemplate(kSickleIcon, BuildSickleIcon);
}

// The chest panel is the one popup among the three templates. The row and the icon are parts made
// by other objects, so they do not belong in this list.
std::vector<PopupTemplate> MineralVariantPopups() {
    return {OpenChestPanel::TemplateOf(kChestPanel)};
}

// Puts the button together in place instead of registering a template. A tap goes to
// SickleController, which knows the icon by its template name.
void BuildSickleButton(GameObject* bottomBar) {
    GameObject* button = Box("BtnSickle", bottomBar, {-60, 55}, {88, 88}, Color(0.55f, 0.55f, 0.6f, 1));
    auto* sickle = button->AddComponent<SickleController>();
    sickle->sickleTemplate = {kSickleIcon};
    engine::Image* light = BoxImage("Highlight", button, {0, 0}, {100, 100}, Color(1, 0.9f, 0.3f, 0.5f));
    // The highlight is 100 wide over a button of 88 and lies on top of it, so it must not catch
    // the tap meant for the button.
    light->raycastTarget = false;
    sickle->highlight = light->gameObject();
    engine::WeakRef<SickleController> weak(sickle);
    button->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (SickleController* live = weak.Get()) live->OnClickSickle();
        },
        sickle->Lifetime());
    // Runs after the highlight is made, so the fallback caption lies over the glow and stays
    // readable.
    if (!Picture(button->GetComponent<engine::Image>(), "UI/hud_sickle.png"))
        Caption("Caption", button, {0, 0}, 20, "Sickle", {88, 88}, Color::white());
}

} // namespace game
