// The cave quest panel (the cave level with its experience bar over a scrolling list of quest rows) and its
// row, as scene data: drawn frames, plain boxes and labels.
#include "content/ui/island/CaveQuestInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/RewardPopupInterface.h"
#include "core/widgets/ScrollViewHelper.h"
#include "engine/scene/Engine.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/SpriteLibrary.h"
#include "objects/buildings/ICaveQuestPanel.h"
#include "progression/cave/CaveQuestElement.h"
#include "progression/cave/CaveQuestPanel.h"
#include "progression/rewards/PopupGift.h"
#include "ui/hud/ReduceUIWhileActive.h"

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

// Builds the cave quest window and its row as two templates that the engine finds by name.
// BuildPanel makes the window's tree and stores the parts in CaveQuestPanel's fields; BuildElement
// does the same for one CaveQuestElement. The window starts with an empty holder and the row
// template's name, so its rows are added after it is built. Labels and bars are left for the
// components to fill, and taps go straight to their methods. RegisterCaveQuestInterfaceTemplates
// must run before either name is used.
constexpr const char* ELEMENT_TEMPLATE = "CaveQuestElement";
// The window fits the 540 wide reference screen; the list shows four rows at a time.
constexpr Vector2 FRAME_SIZE{500, 720};
constexpr Vector2 ROW_SIZE{450, 112};
// Four rows take 4 * 112 + 3 * 8 = 472, and the holder's offset of 6 makes 478, which just fits
// the 480 here. Change the row height, the spacing or this height together.
constexpr Vector2 VIEW_SIZE{470, 480};

const Color kDim(0, 0, 0, 0.45f);
const Color kDone(0.72f, 0.9f, 0.55f, 1);

constexpr ButtonLook kButtons = DrawnButtons(22, 12);

// The cave experience picture: where the claimed experience flies, and the reward mark of each row.
GameObject* ExpIcon(const char* name, GameObject* parent, Vector2 position, float size) {
    return Box(name, parent, position, {size, size}, Color(0.55f, 0.35f, 0.8f, 1), "Icons/ss_005.png",
               Touch::PassesThrough);
}

// The component goes on the root before the frame is built, because the close button needs it as
// its target. Build order is also drawing order: the dim lies at the back, then the frame, then
// the gift popup.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(ICaveQuestPanel::TEMPLATE, parent);
    Panel("Dim", root, kDim);
    root->AddComponent<ReduceUIWhileActive>();
    auto* panel = root->AddComponent<CaveQuestPanel>();
    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, "UI/popup_frame.png");
    auto* face =
        Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    // With a frame picture loaded, the flat face would cover it, so it turns fully transparent.
    // Without one, the face stays visible and leaves a 6 unit border of the edge colour around it.
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    panel->popup = frame;
    const float top = FRAME_SIZE.y / 2;
    Caption("Title", frame, {0, top - 44}, 32, "Cave Quests", {FRAME_SIZE.x - 120, 56});
    panel->btnClose = Button<CaveQuestPanel>(
                          "ButtonClose", "X", frame, {FRAME_SIZE.x / 2 - 40, top - 40}, {52, 52}, kRed, panel,
                          [](CaveQuestPanel& p) { p.Hide(); }, kButtons)
                          ->GetComponent<engine::Button>();

    // The cave level over its experience bar.
    panel->textLevel = Caption("TextLevel", frame, {0, top - 100}, 28, "", {300, 40});
    panel->iconExp = ExpIcon("IconExp", frame, {-180, top - 146}, 48);
    // The bar spans x -145 to 185, clear of the icon that ends at -156. Its text is a child of the
    // bar, so it moves and hides with it.
    panel->progressSlider =
        Bar("ProgressSlider", frame, {20, top - 146}, {330, 30}, Color(0.6f, 0.4f, 0.9f, 1));
    panel->textProgress = Caption("TextProgress", panel->progressSlider.Get()->gameObject(), {0, 0}, 22, "",
                                  {320, 30}, Color::white());

    auto* view = Box("ScrollView", frame, {0, -70}, VIEW_SIZE, Color(0, 0, 0, 0.08f));
    auto* scroll = ScrollView(view, Scroll::Down);
    auto* holder = UiObject("ElementHolder", view);
    auto& holderRect = engine::RectTransform::Of(holder);
    // Anchor and pivot both sit at the top centre, so the holder grows downwards as rows arrive
    // and the first row stays in place. A centred pivot would push the list out at both ends.
    holderRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    holderRect.SetPivot({0.5f, 1});
    holderRect.SetSizeDelta({ROW_SIZE.x, 0});
    holderRect.SetAnchoredPosition({0, -6});
    auto* column = holder->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 8;
    // The column places the rows but leaves their size alone, so they keep their own 450 by 112.
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    // The holder starts with zero height and takes its height from its rows: six of them give 6 *
    // 112 + 5 * 8 = 712, more than the view's 480, so the list can scroll.
    holder->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &holderRect;
    auto* helper = view->AddComponent<ScrollViewHelper>();
    helper->vertical = true;
    // The scroll view and its helper must point at the same content.
    helper->content = &holderRect;
    panel->scrollView = scroll;
    panel->elementHolder = holder;
    panel->questElementTemplate = ObjectTemplate{ELEMENT_TEMPLATE};

    // The cave level's gift opens over the whole panel; a tap anywhere claims it.
    panel->popupGift = BuildPopupGift(root, false);
    return root;
}

// One row: the goal's picture, the quest's text, its progress bar, the cave experience it pays, and the
// find and claim buttons; the green background shows while the goal is met.
GameObject* BuildElement(GameObject* parent) {
    // The background lets touches through, so a drag that starts on a row is left to the list
    // behind it.
    auto* row = Box(ELEMENT_TEMPLATE, parent, {0, 0}, ROW_SIZE, kCell, "UI/cell.png", Touch::PassesThrough);
    auto& rowRect = engine::RectTransform::Of(row);
    rowRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rowRect.SetPivot({0.5f, 1});
    auto* element = row->AddComponent<CaveQuestElement>();
    // Added before the icon, texts and buttons so that it lies beneath them. It is 8 smaller than
    // the row both ways, which keeps a 4 unit rim of the cell visible.
    auto* done =
        Box("BgComplete", row, {0, 0}, {ROW_SIZE.x - 8, ROW_SIZE.y - 8}, kDone, Touch::PassesThrough);
    done->SetActive(false);
    element->bgComplete = done;

    const float left = -ROW_SIZE.x / 2;
    element->icon = BoxImage("Icon", row, {left + 50, 0}, {76, 76}, Color::white(), Touch::PassesThrough);
    element->textDescription = Caption("TextDescription", row, {-10, 28}, 20, "", {220, 44});
    element->progressSlider = Bar("ProgressSlider", row, {-10, -14}, {200, 22}, kGreen);
    element->textProgress = Caption("TextProgress", element->progressSlider.Get()->gameObject(), {0, 0}, 18,
                                    "0/1", {196, 22}, Color::white());
    element->iconReward = ExpIcon("IconReward", row, {-80, -40}, 26);
    element->textReward = Caption("TextReward", row, {-30, -40}, 20, "", {60, 26});

    const float right = ROW_SIZE.x / 2;
    // Find is kept as a whole object and Claim as its button component, so Claim can stay on show
    // while it refuses taps. They are stacked at y 26 and -26, each 40 high, with a gap of 12.
    element->iconFind = Button<CaveQuestElement>(
        "IconFind", "Find", row, {right - 62, 26}, {96, 40}, kBlue, element,
        [](CaveQuestElement& e) { e.OnClickFind(); }, kButtons);
    element->btnClaim = Button<CaveQuestElement>(
                            "BtnClaim", "Claim", row, {right - 62, -26}, {96, 40}, kGreen, element,
                            [](CaveQuestElement& e) { e.OnClickClaim(); }, kButtons)
                            ->GetComponent<engine::Button>();
    // A new row cannot be claimed until something enables this button.
    element->btnClaim.Get()->SetInteractable(false);
    return row;
}

} // namespace

// An engine must already be current here. The functions are passed, not called, so this builds no
// panel itself.
void RegisterCaveQuestInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(ICaveQuestPanel::TEMPLATE, BuildPanel);
    engine.RegisterTemplate(ELEMENT_TEMPLATE, BuildElement);
}

} // namespace game
