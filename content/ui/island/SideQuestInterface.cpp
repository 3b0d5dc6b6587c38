// The side-quest pass as scene data: plain boxes and labels with the pass's own pictures.
#include "content/ui/island/SideQuestInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/SpriteLibrary.h"
#include "liveops/purchases/CustomPack.h"
#include "progression/rewards/PopupGiftElement.h"
#include "progression/sidequests/SideQuestController.h"
#include "progression/sidequests/SideQuestElement.h"
#include "progression/sidequests/SideQuestIcon.h"
#include "progression/sidequests/SideQuestPanel.h"
#include "progression/sidequests/SideQuestRewardButton.h"
#include "progression/sidequests/SideQuestRewardPanel.h"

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
const Color kGold(0.95f, 0.78f, 0.3f, 1);
// Also serves as a switch: BuildGiftRow compares its colour with this one to recognise the premium
// row.
const Color kPurple(0.6f, 0.38f, 0.85f, 1);

// The islands that ship a pass, each with the dialog its icon opens once on the island.
struct PassIcon {
    // Becomes part of the icon's object name as well, so each entry needs an id of its own.
    int mapId;
    const char* dialogId;
};
// BuildSideQuestIcons makes one icon per entry, in this order from top to bottom.
constexpr PassIcon PASS_ICONS[] = {{3, ""}};

// Each of these names is used twice, as the key a builder is registered under and as the key the
// panels ask for. Going through the constant keeps the two equal.
constexpr const char* ELEMENT_TEMPLATE = "SideQuestElement";
constexpr const char* REWARD_BUTTON_TEMPLATE = "SideQuestRewardButton";
constexpr const char* GIFT_NORMAL_TEMPLATE = "SideQuestGiftNormal";
constexpr const char* GIFT_PREMIUM_TEMPLATE = "SideQuestGiftPremium";
// The hand of the claim hint is the build menu's.
constexpr const char* PASSIVE_TUT_TEMPLATE = "PassiveTutBuild";

// The panel's parts are placed from the centre of this window, so x runs from -250 to 250 and y
// from -420 to 420. Only the body and the close button follow a change here; the other positions
// are fixed numbers.
constexpr Vector2 WINDOW{500, 840};
// 20 narrower than LIST_WIDTH, which leaves 10 free on each side of a task row.
constexpr Vector2 ROW{440, 88};
// Has to hold both reward sides: they are centred at 90 and -90 and their glow is 124 high, so
// they reach 152 up and down, within the half height of 165.
constexpr Vector2 MILESTONE{120, 330};
constexpr float LIST_WIDTH = 460;
constexpr float LIST_HEIGHT = 420;
constexpr ButtonLook kButtons = DrawnButtons(22, 10).NoEmptyCaption().TintsImage();

// A notification dot, hidden until its owner switches it on. It lets touches through, so a tap on
// the dot still presses the tab or icon under it.
GameObject* Dot(const char* name, GameObject* parent, Vector2 position) {
    auto* dot = Box(name, parent, position, {20, 20}, kRed, "UI/dot_red.png", Touch::PassesThrough);
    dot->SetActive(false);
    return dot;
}

// A scroll view over `size` whose content is laid out along one axis; returns the content.
GameObject* ScrollList(const char* name, GameObject* parent, Vector2 position, Vector2 size, bool horizontal,
                       engine::ScrollRect** scrollOut) {
    // The view is the fixed window and the content the strip that moves in it. The caller gets
    // both: the content as the return value, to parent its elements to, and the scroll view
    // through scrollOut, which must not be null.
    auto* view = Box(name, parent, position, size, Color(0, 0, 0, 0.06f));
    auto* scroll = ScrollView(view, horizontal ? Scroll::Across : Scroll::Down);
    auto* content = UiObject("Content", view);
    auto& contentRect = engine::RectTransform::Of(content);
    // Sets the content's length along the scroll axis from its children, so adding or removing an
    // element needs no size computed by hand.
    auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
    if (horizontal) {
        // Anchored and pivoted on the left edge, so the strip grows to the right and its first
        // element stays at the start. The width begins at 0 and is left to the fitter. Four
        // milestones of 120 with gaps of 10 make 4 * 120 + 3 * 10 = 510, more than the 460 of the
        // list, so from the fourth on the ladder scrolls.
        contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
        contentRect.SetPivot({0, 0.5f});
        contentRect.SetSizeDelta({0, size.y});
        auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
        row->spacing = 10;
        // The children keep the size their own builders gave them and are not spread out to fill
        // spare room. A template used in a list must therefore set its own size.
        row->childControlWidth = row->childControlHeight = false;
        row->childForceExpandWidth = row->childForceExpandHeight = false;
        fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    } else {
        // The same idea turned downwards: held at the top edge, growing down. Four task rows take
        // 4 * 88 + 3 * 8 = 376 and fit the list's 420; five take 472 and scroll.
        contentRect.SetAnchors({0.5f, 1}, {0.5f, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetSizeDelta({size.x, 0});
        auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
        column->spacing = 8;
        column->childControlWidth = column->childControlHeight = false;
        column->childForceExpandWidth = column->childForceExpandHeight = false;
        fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    }
    // Anchor and pivot lie on the same edge, so zero puts the start of the content exactly on the
    // start of the view.
    contentRect.SetAnchoredPosition({0, 0});
    scroll->content = &contentRect;
    *scrollOut = scroll;
    return content;
}

// ---- The pass panel ----

void BuildHeader(SideQuestPanel* panel, GameObject* body) {
    // The texts here begin empty and the pictures blank; the panel writes them through the fields
    // it is given.
    panel->textName = FitCaption("TextName", body, {0, 362}, 32, "", {360, 48});
    panel->textCountDown = FitCaption("TextCountDown", body, {0, 322}, 20, "", {300, 30});
    Button<SideQuestPanel>(
        "ButtonTutorial", "?", body, {-212, 362}, {48, 48}, kFrameEdge, panel,
        [](SideQuestPanel& p) { p.OnClickTutorial(); }, kButtons);
    // The bar: the point icon it fills with, the points inside the milestone and the milestone's number.
    auto* point =
        Box("IconProgressReward", body, {-200, 270}, {56, 56}, Color::white(), Touch::PassesThrough);
    panel->iconProgressReward = point->GetComponent<engine::Image>();
    engine::Slider* slider = Bar("SliderProgress", body, {10, 270}, {300, 30}, kGold);
    panel->sliderProgress = slider;
    // Parented to the slider, so the text stays centred on the bar if the bar is moved.
    panel->textProgress =
        FitCaption("TextProgress", slider->gameObject(), {0, 0}, 18, "", {290, 28}, Color::white());
    auto* badge =
        Box("Milestone", body, {200, 270}, {58, 58}, kPurple, "UI/dot_red.png", Touch::PassesThrough);
    // Set once more after Box, so the badge is purple whatever colour Box chose for the picture.
    badge->GetComponent<engine::Image>()->color = kPurple;
    panel->textMilestone = FitCaption("TextMilestone", badge, {0, 0}, 26, "", {54, 50}, Color::white());
}

// The number each tab button passes to OnClickTab is the index of its page in panel->tabs. The
// pages have to be pushed in the same order, tasks first and rewards second.
void BuildTabs(SideQuestPanel* panel, GameObject* body) {
    auto* tasks = Button<SideQuestPanel>(
        "TabTasks", GameUtils::GetTranslateText("Tasks"), body, {-112, 198}, {210, 52}, kFrameEdge, panel,
        [](SideQuestPanel& p) { p.OnClickTab(0); }, kButtons);
    // A child of the tab button, near its upper right corner: the button's half size is 105 by 26
    // and the dot's centre lies at 96, 20.
    panel->notiTask = Dot("NotiTask", tasks, {96, 20});
    auto* rewards = Button<SideQuestPanel>(
        "TabRewards", GameUtils::GetTranslateText("Rewards"), body, {112, 198}, {210, 52}, kFrameEdge, panel,
        [](SideQuestPanel& p) { p.OnClickTab(1); }, kButtons);
    panel->notiReward = Dot("NotiReward", rewards, {96, 20});

    // Tab 0: the task rows.
    auto* taskTab = UiObject("TabTaskRoot", body);
    engine::RectTransform::Of(taskTab).SetSizeDelta({LIST_WIDTH, LIST_HEIGHT});
    engine::ScrollRect* taskScroll = nullptr;
    panel->elementHolder =
        ScrollList("TaskList", taskTab, {0, -45}, {LIST_WIDTH, LIST_HEIGHT}, false, &taskScroll);
    panel->scrollTasks = taskScroll;
    panel->tabs.emplace_back(taskTab);

    // Tab 1: the ladder, normal track above, premium track below.
    auto* rewardTab = UiObject("TabRewardRoot", body);
    engine::RectTransform::Of(rewardTab).SetSizeDelta({LIST_WIDTH, LIST_HEIGHT});
    engine::ScrollRect* ladder = nullptr;
    // 20 higher than a milestone, which leaves 10 above and below each one.
    panel->btnRewardHolder =
        ScrollList("Ladder", rewardTab, {0, -20}, {LIST_WIDTH, MILESTONE.y + 20}, true, &ladder);
    panel->itemsReward = ladder;
    // Shares its parent with the ladder and is built after it, so it appears over the milestones.
    // It lets touches through, so the ladder can still be tapped and dragged beneath it.
    auto* info = Box("PopupInfo", rewardTab, {0, 0}, {220, 90}, Color(0.15f, 0.12f, 0.1f, 0.92f),
                     "UI/toast.png", Touch::PassesThrough);
    auto& infoRect = engine::RectTransform::Of(info);
    // The pivot is the middle of the lower edge, so the position given to the popup is the point
    // it stands on. Placed at y = 100, it covers 100 to 190.
    infoRect.SetPivot({0.5f, 0});
    panel->textInfo = FitCaption("TextInfo", info, {0, 0}, 16, "", {206, 80}, Color::white());
    info->SetActive(false);
    panel->popupInfo = info;
    panel->tabs.emplace_back(rewardTab);
    // Switched off once it is complete, which leaves the task page as the one showing at first.
    rewardTab->SetActive(false);
}

void BuildOffer(SideQuestPanel* panel, GameObject* body) {
    auto* offer = Box("Offer", body, {0, -300}, {460, 100}, kCell, "UI/cell.png", Touch::PassesThrough);
    auto* pack = Box("IconPack", offer, {-180, 0}, {80, 80}, Color::white(), Touch::PassesThrough);
    panel->iconPack = pack->GetComponent<engine::Image>();
    panel->textPackDes = FitCaption("TextPackDes", offer, {-20, 0}, 18, "", {220, 90});
    // The button's own handler does nothing. The panel gets the CustomPack component added to the
    // same object, and the purchase is left to that.
    auto* buy = Button<SideQuestPanel>(
        "BtnBuyPack", GameUtils::GetTranslateText("Buy"), offer, {160, 0}, {120, 56}, kGreen, panel,
        [](SideQuestPanel&) {}, kButtons);
    panel->btnBuyPack = buy->AddComponent<CustomPack>();
    // Lies on the buy button's spot and is slightly wider, 130 against 120. It lets touches
    // through, so covering the button does not stop taps on it; the button itself has to be
    // switched off when this label shows.
    auto* activated =
        Box("PanelActivated", offer, {160, 0}, {130, 56}, kGold, "UI/cell.png", Touch::PassesThrough);
    FitCaption("Caption", activated, {0, 0}, 18, GameUtils::GetTranslateText("Premium active"), {124, 50});
    activated->SetActive(false);
    panel->panelActivated = activated;
    auto* go = Button<SideQuestPanel>(
        "BtnGo", GameUtils::GetTranslateText("Go"), body, {0, -386}, {160, 48}, kGreen, panel,
        [](SideQuestPanel& p) { p.OnClickGo(); }, kButtons);
    // The panel keeps the Button component here, not the object, so showing or hiding it goes
    // through the component's object.
    panel->btnGo = go->GetComponent<engine::Button>();
    go->SetActive(false);
}

// Registered as the template for the pass panel. The three helpers fill the body in turn, each
// storing what it makes in the panel's fields, so the panel component has to be added before they
// run.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen("SideQuestPanel", parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<SideQuestPanel>();
    auto* window = Box("Popup", root, {0, 0}, WINDOW, kFrameEdge, "UI/popup_frame.png", Touch::PassesThrough);
    panel->popup = window;
    // 12 smaller than the window in both directions, so an edge of 6 of the window's own colour or
    // picture stays visible.
    auto* body = Box("Bg", window, {0, 0}, {WINDOW.x - 12, WINDOW.y - 12}, kFrame, Touch::PassesThrough);
    panel->bg = body;
    BuildHeader(panel, body);
    BuildTabs(panel, body);
    BuildOffer(panel, body);
    // Placed on the window and after the body, so it lies over the body's corner. With the window
    // at 500 by 840 its centre comes to 220, 390.
    Button<SideQuestPanel>(
        "ButtonClose", "X", window, {WINDOW.x / 2 - 30, WINDOW.y / 2 - 30}, {56, 56}, kRed, panel,
        [](SideQuestPanel& p) { p.OnClickClose(); }, kButtons);
    // Only names are stored; the panel creates the objects from them later. The row and milestone
    // names are the ones RegisterSideQuestTemplates registers, so that must have run before the
    // panel fills its lists.
    panel->elementTemplate = ObjectTemplate{ELEMENT_TEMPLATE};
    panel->btnRewardTemplate = ObjectTemplate{REWARD_BUTTON_TEMPLATE};
    panel->passiveTutTemplate = ObjectTemplate{PASSIVE_TUT_TEMPLATE};
    return root;
}

// One task: its picture and text with the progress under it, and on the right either the points it gives
// with the find offer, or the claim, or the tick of a claimed task.
GameObject* BuildElement(GameObject* parent) {
    // The root carries the template's name and a fixed size, which the list's layout leaves alone.
    auto* row = Box(ELEMENT_TEMPLATE, parent, {0, 0}, ROW, kCell, "UI/cell.png", Touch::PassesThrough);
    auto& rowRect = engine::RectTransform::Of(row);
    rowRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rowRect.SetPivot({0.5f, 1});
    auto* element = row->AddComponent<SideQuestElement>();
    // Acts on the row and all its children together, so the element can fade the whole row through
    // one value.
    element->canvasGroup = row->AddComponent<engine::CanvasGroup>();
    // A translucent tint over the full row, built first so that the icon, texts and buttons are
    // drawn on top of it.
    auto* complete =
        Box("BgComplete", row, {0, 0}, ROW, Color(0.55f, 0.85f, 0.45f, 0.45f), Touch::PassesThrough);
    complete->SetActive(false);
    element->bgComplete = complete;
    element->icon = BoxImage("Icon", row, {-180, 0}, {64, 64}, Color::white(), Touch::PassesThrough);
    element->textDescription = FitCaption("TextDescription", row, {-30, 14}, 20, "", {220, 40});
    element->textProgress = FitCaption("TextProgress", row, {-30, -22}, 18, "", {220, 28});

    // Holds the point icon, the quantity, the label and the claim button. Switching the group off
    // hides all four, so the claim button can only be seen while the group is active.
    auto* reward = UiObject("RewardGroup", row);
    auto& rewardRect = engine::RectTransform::Of(reward);
    rewardRect.SetSizeDelta({120, ROW.y});
    rewardRect.SetAnchoredPosition({150, 0});
    element->rewardGroup = reward;
    element->iconReward = Box("IconReward", reward, {-30, 12}, {40, 40}, Color::white(), Touch::PassesThrough)
                              ->GetComponent<engine::Image>();
    element->textRewardQuantity = FitCaption("TextRewardQuantity", reward, {14, 12}, 20, "", {44, 30});
    // Stored as an object, not as a text, since it only needs showing and hiding. It overlaps the
    // claim button, whose centre is 4 higher, so the two should not show together.
    element->textReward =
        FitCaption("TextReward", reward, {-10, -26}, 14, GameUtils::GetTranslateText("Rewards"), {90, 20})
            ->gameObject();
    auto* claim = Button<SideQuestElement>(
        "ButtonClaim", GameUtils::GetTranslateText("Claim"), reward, {0, -22}, {104, 38}, kGreen, element,
        [](SideQuestElement& e) { e.OnClickComplete(); }, kButtons);
    element->textClaim = claim;
    // Belongs to the row and not to the reward group, so it has to be hidden separately when the
    // group goes.
    auto* find = Button<SideQuestElement>(
        "IconFind", GameUtils::GetTranslateText("Go"), row, {64, -22}, {64, 32}, kFrameEdge, element,
        [](SideQuestElement& e) { e.OnClickFind(); }, kButtons);
    element->iconFind = find;
    // Also outside the reward group, in whose place it appears: it can show while the group is
    // switched off.
    auto* tick = Box("Tick", row, {160, 0}, {48, 48}, kGreen, "UI/tick.png", Touch::PassesThrough);
    tick->SetActive(false);
    element->tick = tick;
    return row;
}

// One reward side of a milestone: the picture, the quantity or the name, the tick, the glow and the
// special background.
RewardButtonGroup BuildSide(const char* name, GameObject* parent, float y, SideQuestRewardButton* button,
                            bool isPremium) {
    // Collects the parts of one side and returns them by value. The milestone keeps one such group
    // for each track and can treat both the same way.
    RewardButtonGroup group;
    // Built before the side and 8 larger, so it looks out by 4 all round from behind it. It is a
    // sibling of the side, not a child, so the side's CanvasGroup does not fade it.
    auto* glow = Box("Highlight", parent, {0, y}, {112, 124}, kGold, Touch::PassesThrough);
    glow->SetActive(false);
    group.highlight = glow;
    auto* side = Box(name, parent, {0, y}, {104, 116}, Color::white(), "UI/cell.png");
    if (isPremium) side->GetComponent<engine::Image>()->color = Color(0.8f, 0.66f, 0.95f, 1);
    auto* control = side->AddComponent<engine::Button>();
    control->targetGraphic = side->GetComponent<engine::Image>();
    // Both sides report to the same milestone component. The flag is captured by value, which is
    // how OnClick learns the track that was tapped.
    const engine::WeakRef<SideQuestRewardButton> weak(button);
    control->onClick.AddListener(
        [weak, isPremium] {
            if (SideQuestRewardButton* target = weak.Get()) target->OnClick(isPremium);
        },
        button->Lifetime());
    group.buttonReward = side->GetComponent<engine::Button>();
    group.canvasGroup = side->AddComponent<engine::CanvasGroup>();
    auto* special =
        Box("SpecialBG", side, {0, 0}, {100, 112}, Color(1, 0.9f, 0.55f, 1), Touch::PassesThrough);
    special->SetActive(false);
    group.specialBG = special;
    // All the pictures on the side let touches through, so a tap anywhere on it reaches the button
    // on the side itself.
    group.iconReward = BoxImage("IconReward", side, {0, 12}, {64, 64}, Color::white(), Touch::PassesThrough);
    group.textQuantity = FitCaption("TextQuantity", side, {0, -38}, 20, "", {96, 28});
    // Takes the same place as the quantity and starts hidden. Whoever shows the name has to hide
    // the quantity, or the two texts run into each other.
    auto* label = FitCaption("TextName", side, {0, -38}, 14, "", {100, 30});
    label->gameObject()->SetActive(false);
    group.textName = label;
    auto* tick = Box("IconTick", side, {30, 30}, {36, 36}, kGreen, "UI/tick.png", Touch::PassesThrough);
    tick->SetActive(false);
    group.iconTick = tick;
    return group;
}

// One step of the ladder: the normal side above, the premium side below and the milestone's number
// between them. The component is added first because both sides need it as the target of their
// taps.
GameObject* BuildRewardButton(GameObject* parent) {
    auto* root = UiObject(REWARD_BUTTON_TEMPLATE, parent);
    // The ladder's layout does not size its children, so this is the width that spaces the
    // milestones.
    engine::RectTransform::Of(root).SetSizeDelta(MILESTONE);
    auto* button = root->AddComponent<SideQuestRewardButton>();
    // A thin upright bar, 330 - 40 = 290 high. Being built first it lies behind the number and
    // both sides, and shows only in the gaps between them.
    auto* reached =
        Box("IconReachMilestone", root, {0, 0}, {14, MILESTONE.y - 40}, kGold, Touch::PassesThrough);
    reached->SetActive(false);
    button->iconReachMilestone = reached;
    // Fits the gap between the sides: their inner edges are at 90 - 58 = 32 above and below the
    // centre, and the badge reaches 20.
    auto* badge = Box("Number", root, {0, 0}, {40, 40}, kPurple, "UI/dot_red.png", Touch::PassesThrough);
    badge->GetComponent<engine::Image>()->color = kPurple;
    button->textMilestone = FitCaption("TextMilestone", badge, {0, 0}, 20, "", {36, 34}, Color::white());
    button->normalGroup = BuildSide("Normal", root, 90, button, false);
    button->premiumGroup = BuildSide("Premium", root, -90, button, true);
    // Sits in the upper right corner of the premium side and is built after it, so it is drawn on
    // top. Touches pass through, so a locked reward can still be tapped. The premium tick lands at
    // 30, -60, almost the same spot, so the lock and the tick should not show together.
    auto* lock = Box("IconLock", root, {34, -56}, {34, 34}, Color(0.3f, 0.3f, 0.35f, 1), "UI/dot_red.png",
                     Touch::PassesThrough);
    lock->GetComponent<engine::Image>()->color = Color(0.3f, 0.3f, 0.35f, 1);
    FitCaption("Mark", lock, {0, 0}, 16, "L", {30, 30}, Color::white());
    button->iconLock = lock;
    return root;
}

// The pass tutorial: the bar's picture and how points turn into rewards; a tap closes it.
GameObject* BuildTutorial(GameObject* parent) {
    auto* root =
        Box(SideQuestPanel::TUTORIAL_ADDRESS, parent, {0, 0}, {460, 560}, kFrame, "UI/popup_frame.png");
    auto* button = root->AddComponent<engine::Button>();
    // The root's picture is the button's surface, and the icon lets touches through, so a tap on
    // the icon counts as one on the popup.
    button->targetGraphic = root->GetComponent<engine::Image>();
    Box("Icon", root, {0, 110}, {240, 240}, Color::white(), Touch::PassesThrough);
    // Translated while the popup is being built, so a later change of language shows only in a
    // newly built one.
    FitCaption("Text", root, {0, -110}, 22, GameUtils::GetTranslateText("side_quest_tutorial"), {400, 160});
    return root;
}

// ---- The reward summary ----

GameObject* BuildGiftRow(const char* name, GameObject* parent, Color colour) {
    auto* row = Box(name, parent, {0, 0}, {120, 150}, colour, "UI/cell.png", Touch::PassesThrough);
    // The premium row swaps the full purple for a paler tint so the texts stay readable. The test
    // is on the exact colour, so passing any other purple leaves the row as Box made it.
    if (colour == kPurple) row->GetComponent<engine::Image>()->color = Color(0.82f, 0.7f, 0.95f, 1);
    auto* element = row->AddComponent<PopupGiftElement>();
    element->icon = BoxImage("Icon", row, {0, 20}, {72, 72}, Color::white(), Touch::PassesThrough);
    element->textName = FitCaption("TextName", row, {0, -36}, 16, "", {112, 26});
    element->textQuantity = FitCaption("TextQuantity", row, {0, -60}, 18, "", {112, 24});
    return row;
}

// Built like the pass panel: the component goes on the root, the window is filled, and the fields
// are set as each part is made. The list starts empty, and the summary adds the gift rows to
// rewardHolder.
GameObject* BuildSummary(GameObject* parent) {
    auto* root = FullScreen(SideQuestIcon::SUMMARY_ADDRESS, parent);
    Panel("Dim", root, kDim);
    auto* summary = root->AddComponent<SideQuestRewardPanel>();
    auto* window =
        Box("Popup", root, {0, 0}, {480, 420}, kFrameEdge, "UI/popup_frame.png", Touch::PassesThrough);
    Box("Face", window, {0, 0}, {468, 408}, kFrame, Touch::PassesThrough);
    summary->popup = window;
    summary->titleText = FitCaption("TitleText", window, {0, 160}, 28, "", {400, 50});
    engine::ScrollRect* scroll = nullptr;
    // Gift rows are 120 wide with gaps of 10: three take 380 and fit the 440, while a fourth makes
    // 510 and the list scrolls.
    summary->rewardHolder = ScrollList("Rewards", window, {0, 0}, {440, 170}, true, &scroll);
    summary->scrollView = scroll;
    // The two templates share one builder and differ only in name and tint, so a change to
    // BuildGiftRow reaches both.
    summary->normalElementTemplate = ObjectTemplate{GIFT_NORMAL_TEMPLATE};
    summary->premiumElementTemplate = ObjectTemplate{GIFT_PREMIUM_TEMPLATE};
    // Labelled as a claim, but what it calls is the panel's OnClickClose.
    Button<SideQuestRewardPanel>(
        "ButtonClose", GameUtils::GetTranslateText("Claim"), window, {0, -150}, {180, 60}, kGreen, summary,
        [](SideQuestRewardPanel& p) { p.OnClickClose(); }, kButtons);
    return root;
}

} // namespace

// Has to run before the pass is opened, as the icon and the panels find these objects by name. The
// addresses come from the classes that use them, so a rename there carries over to here.
void RegisterSideQuestTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(SideQuestIcon::PANEL_ADDRESS, BuildPanel);
    engine.RegisterTemplate(ELEMENT_TEMPLATE, BuildElement);
    engine.RegisterTemplate(REWARD_BUTTON_TEMPLATE, BuildRewardButton);
    engine.RegisterTemplate(SideQuestPanel::TUTORIAL_ADDRESS, BuildTutorial);
    engine.RegisterTemplate(SideQuestIcon::SUMMARY_ADDRESS, BuildSummary);
    // A template builder receives only the parent, so the lambda supplies the name and colour. It
    // captures nothing and can outlive this function.
    engine.RegisterTemplate(GIFT_NORMAL_TEMPLATE, [](GameObject* parent) {
        return BuildGiftRow(GIFT_NORMAL_TEMPLATE, parent, kFrame);
    });
    engine.RegisterTemplate(GIFT_PREMIUM_TEMPLATE, [](GameObject* parent) {
        return BuildGiftRow(GIFT_PREMIUM_TEMPLATE, parent, kPurple);
    });
}

// Builds straight onto the top bar instead of through a template. Calling it twice for one bar
// would add a second controller and a second set of icons.
void BuildSideQuestIcons(GameObject* topBar) {
    // One controller serves all the icons, however many entries PASS_ICONS has.
    UiObject("SideQuestController", topBar)->AddComponent<SideQuestController>();
    // The centre of the first icon; a second entry would stand at -104 - 110 = -214.
    float y = -104;
    for (const PassIcon& pass : PASS_ICONS) {
        const std::string name = "BtnSideQuest" + std::to_string(pass.mapId);
        auto* go = UiObject(name.c_str(), topBar);
        auto& rect = engine::RectTransform::Of(go);
        rect.SetSizeDelta({76, 76});
        rect.SetAnchoredPosition({-226, y});
        auto* icon = go->AddComponent<SideQuestIcon>();
        icon->mapId = pass.mapId;
        icon->dialogId = pass.dialogId;
        // The one picture is both the image the icon component changes and the surface the button
        // reacts on.
        auto* picture = go->AddComponent<engine::Image>();
        icon->icon = picture;
        auto* button = go->AddComponent<engine::Button>();
        button->targetGraphic = picture;
        // Held weakly, like the other buttons' targets, so a tap that arrives after the icon is
        // destroyed is ignored.
        const engine::WeakRef<SideQuestIcon> weak(icon);
        button->onClick.AddListener(
            [weak] {
                if (SideQuestIcon* target = weak.Get()) target->OnClick();
            },
            icon->Lifetime());
        // Hangs below the icon, its lower edge at -46 - 12 = -58. Together with the icon's upper
        // half of 38 that makes 96, so the step of 110 leaves 14 free before the next icon.
        auto* back =
            Box("CountDownBack", go, {0, -46}, {92, 24}, Color(1, 1, 1, 0.85f), Touch::PassesThrough);
        icon->textCountDown = FitCaption("TextCountDown", back, {0, 0}, 16, "", {90, 22});
        icon->noti = Dot("Noti", go, {30, 30});
        y -= 110;
    }
}

} // namespace game
