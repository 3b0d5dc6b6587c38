// The ranking board: a tall frame with the countdown and the score bar (its milestone markers standing on
// it) over the scrolled list of rows, and the player's own row pinned under the list when the list's top
// does not hold it.
#include "content/ui/liveops/LeaderboardBoardInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/SpriteLibrary.h"
#include "liveops/panels/LeaderboardElement.h"
#include "liveops/panels/LeaderboardPanel.h"
#include "liveops/panels/LeaderboardRewardMilestone.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// These names serve as registration key, as object name and, for the row and the marker, as the
// reference the panel instantiates from, so each is written only once.
constexpr const char* PANEL_TEMPLATE = "LeaderboardPanel";
constexpr const char* ROW_TEMPLATE = "LeaderboardElement";
constexpr const char* MARKER_TEMPLATE = "LeaderboardRewardMilestone";
constexpr Vector2 FRAME{520, 930};
constexpr Vector2 ROW{470, 80};
// The y of the list's upper edge, counted from the frame's centre. The frame's top is at 465, so
// 203 units are left above the list for title, countdown, bar and progress line.
constexpr float LIST_TOP = 262;
// Shared by the score bar and the holder of its markers. If the two widths differed, markers would
// stand beside the score they mark.
constexpr float BAR_WIDTH = 400;
// The slots are centred at x 110 and 176, so the second ends at 206, inside the row's half width
// of 235. A third would be centred at 242 and stick out of the row.
constexpr int REWARD_SLOTS = 2;

const Color kDim(0, 0, 0, 0.45f);
const Color kPlayerRow(0.99f, 0.86f, 0.5f, 1);
const Color kGold(0.92f, 0.7f, 0.2f, 1);
const Color kCupTints[3] = {Color(0.95f, 0.78f, 0.2f, 1), Color(0.75f, 0.77f, 0.8f, 1),
                            Color(0.78f, 0.5f, 0.27f, 1)};

// Gives null both for a picture that was not found and for a sprite without a texture, so callers
// need a single test before falling back to plain colour.
engine::SpritePtr Picture(const char* address) {
    engine::SpritePtr sprite = engine::SpriteLibrary::Current().Load(address);
    return sprite != nullptr && !sprite->texture.empty() ? sprite : nullptr;
}

// Builds one row of the ranking, used for the list and for the pinned player's row alike. Texts
// start empty, and the arrows and reward slots start hidden, until the row is filled for a player.
GameObject* BuildRow(GameObject* parent) {
    auto* go = Box(ROW_TEMPLATE, parent, {0, 0}, ROW, kCell, Touch::PassesThrough);
    auto* row = go->AddComponent<LeaderboardElement>();
    row->bg = go->GetComponent<engine::Image>();
    row->normalTint = kCell;
    row->playerTint = kPlayerRow;
    row->bgNormal = Picture("UI/cell.png");
    // Both kinds of row use the same picture; the player's row stands out by its tint alone.
    row->bgPlayer = row->bgNormal;
    // With a picture, the normal tint becomes white so that the picture keeps its own colours,
    // while the player's tint still colours it gold. Without one, the box stays plain in kCell.
    if (row->bgNormal) {
        row->bg.Get()->sprite = row->bgNormal;
        row->normalTint = Color::white();
    }
    row->cupTop1 = Picture("UI/cup_1.png");
    row->cupTop2 = Picture("UI/cup_2.png");
    row->cupTop3 = Picture("UI/cup_3.png");
    auto* cup = BoxImage("Cup", go, {-200, 0}, {52, 52}, Color::white(), Touch::PassesThrough);
    // Without the first cup's picture the box would be a white square, so it takes the gold tint
    // instead. The rank's text is made after it at the same place and so lies over the cup.
    if (!row->cupTop1) cup->color = kCupTints[0];
    row->cup = cup;
    row->textTop = FitCaption("TextTop", go, {-200, 0}, 26, "", {60, 40});
    auto* arrowUp = Caption("ArrowUp", go, {-168, 22}, 20, "^", {20, 20}, kGreen);
    arrowUp->gameObject()->SetActive(false);
    // The row keeps the arrows' objects and not their labels, since they are only switched on and
    // off.
    row->arrowUp = arrowUp->gameObject();
    auto* arrowDown = Caption("ArrowDown", go, {-168, -22}, 20, "v", {20, 20}, kRed);
    arrowDown->gameObject()->SetActive(false);
    row->arrowDown = arrowDown->gameObject();
    row->avatar = BoxImage("Avatar", go, {-128, 0}, {60, 60}, Color::white(), Touch::PassesThrough);
    row->textName = FitCaption("TextName", go, {-20, 12}, 22, "", {140, 30});
    row->textScore = FitCaption("TextScore", go, {-20, -16}, 20, "", {140, 26});
    for (int i = 0; i < REWARD_SLOTS; ++i) {
        const std::string name = "Reward" + std::to_string(i);
        auto* slot = Box(name.c_str(), go, {110 + 66.0f * i, 0}, {60, 68}, kFrame, Touch::PassesThrough);
        // The slot's parts are gathered first and then copied into the row's list, so all fields
        // must be set before push_back.
        LeaderboardElement::RewardTopElement element;
        element.element = slot;
        element.icon = BoxImage("Icon", slot, {0, 8}, {44, 44}, Color::white(), Touch::PassesThrough);
        element.textQuantity = FitCaption("TextQuantity", slot, {0, -22}, 16, "", {58, 20});
        slot->SetActive(false);
        row->rewardElements.push_back(element);
    }
    return go;
}

// Builds one milestone marker. The box itself takes the touch, while the highlight, icon and tick
// let it pass, so a tap anywhere on the picture reaches the marker's OnClick.
GameObject* BuildMarker(GameObject* parent) {
    auto* go = Box(MARKER_TEMPLATE, parent, {0, 0}, {56, 56}, kFrame, "UI/cell.png");
    // Its place along the bar is measured from the bar's left end.
    Anchor(go, {0, 0.5f});
    auto* marker = go->AddComponent<LeaderboardRewardMilestone>();
    // Eight units larger than the box, so it shows as a rim of 4 around it. It is made before the
    // icon and the tick, which therefore lie over it.
    auto* highlight = Box("Highlight", go, {0, 0}, {64, 64}, kGold, Touch::PassesThrough);
    highlight->SetActive(false);
    marker->highlight = highlight;
    marker->icon = BoxImage("Icon", go, {0, 4}, {40, 40}, Color::white(), Touch::PassesThrough);
    marker->textQuantity = FitCaption("TextQuantity", go, {0, -36}, 16, "", {60, 20});
    auto* tick = Box("Tick", go, {18, -18}, {26, 26}, kGreen, "UI/tick.png", Touch::PassesThrough);
    tick->SetActive(false);
    marker->tick = tick;
    // Lets the whole marker, with all its children, be faded through one alpha value.
    marker->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    Tap<LeaderboardRewardMilestone>(go, marker, [](LeaderboardRewardMilestone& m) { m.OnClick(); });
    return go;
}

// Builds the board and hands its parts to LeaderboardPanel. List rows and markers are not made
// here; the panel receives their template names and the holders they go into. Only the pinned row
// is made at once.
GameObject* BuildBoard(GameObject* parent) {
    auto* root = FullScreen(PANEL_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<LeaderboardPanel>();
    auto* frame = Box("Popup", root, {0, 0}, FRAME, kFrameEdge, "UI/popup_frame.png");
    auto* face = BoxImage("Face", frame, {0, 0}, {FRAME.x - 12, FRAME.y - 12}, kFrame, Touch::PassesThrough);
    // When the frame has its picture, the face would cover it, so the face is made fully
    // transparent.
    if (frame->GetComponent<engine::Image>()->sprite) face->color = Color(1, 1, 1, 0);
    panel->popup = frame;
    FitCaption("Title", frame, {0, FRAME.y / 2 - 44}, 32, GameUtils::GetTranslateText("Ranking"), {360, 52});
    panel->textCountDown = FitCaption("TextCountDown", frame, {0, FRAME.y / 2 - 84}, 20, "", {300, 28});
    Button<LeaderboardPanel>("ButtonClose", "X", frame, {FRAME.x / 2 - 40, FRAME.y / 2 - 40}, {56, 56}, kRed,
                             panel, [](LeaderboardPanel& p) { p.OnClickClose(); });

    // The score bar with the markers standing on it, and the progress line under them.
    panel->sliderProgress = Bar("SliderProgress", frame, {0, 340}, {BAR_WIDTH, 22}, kGreen);
    // Has the bar's centre and width, so a marker's x counts from the bar's left end: halfway
    // along the 400 units is x 200. It is a sibling of the bar and made later, so the markers are
    // drawn over the fill.
    auto* holder = UiObject("MileStoneHolder", frame);
    auto& holderRect = engine::RectTransform::Of(holder);
    holderRect.SetSizeDelta({BAR_WIDTH, 60});
    holderRect.SetAnchoredPosition({0, 340});
    panel->mileStoneHolder = holder;
    panel->textProgress = FitCaption("TextProgress", frame, {0, 288}, 20, "", {440, 28});

    // The list, hung from its top so that the pinned row's room comes off its bottom.
    auto* view = Box("RankScrollView", frame, {0, LIST_TOP}, {ROW.x + 10, LeaderboardPanel::LIST_HEIGHT_TOP},
                     Color(0, 0, 0, 0.06f));
    auto& viewRect = engine::RectTransform::Of(view);
    // With the pivot on the upper edge, the anchored y is the list's top. A change of height
    // between LIST_HEIGHT_TOP and LIST_HEIGHT_PINNED then moves only the lower edge.
    viewRect.SetPivot({0.5f, 1});
    viewRect.SetAnchoredPosition({0, LIST_TOP});
    auto* scroll = ScrollView(view, Scroll::Down);
    auto* content = UiObject("Content", view);
    auto& contentRect = engine::RectTransform::Of(content);
    // Stretched across the view's width and hung from its top. The zero size delta means exactly
    // as wide as the view, and the height comes from the size fitter below.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    contentRect.SetAnchoredPosition({0, 0});
    // Stacks the rows at their own size, since control and expansion of children are off. Ten rows
    // need 10 * 80 + 9 * 6 = 854 units.
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    // Makes the content as high as its rows together. Without it the height would stay at zero and
    // the scroll view would have no range to move in.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &contentRect;
    panel->rankScrollView = view;
    panel->rankScroll = scroll;
    panel->elementHolder = content;
    panel->elementTemplate = {ROW_TEMPLATE};
    panel->milestoneElementTemplate = {MARKER_TEMPLATE};

    // The player's row under the list, shown when the player is below the first three.
    GameObject* pinned = engine::Engine::Current().Instantiate(ROW_TEMPLATE, frame);
    // If the row template is not registered yet, the board is still built, only without a pinned
    // row, and playerElement stays unset.
    if (pinned != nullptr) {
        // The row's centre lies 52 below the lower edge of the shortened list. Half a row is 40,
        // so a gap of 12 remains.
        engine::RectTransform::Of(pinned).SetAnchoredPosition(
            {0, LIST_TOP - LeaderboardPanel::LIST_HEIGHT_PINNED - 52});
        pinned->SetActive(false);
        panel->playerElement = pinned->GetComponent<LeaderboardElement>();
    }
    // Made after the content inside the same view, so it is drawn over the rows. It lets touches
    // through to the list.
    auto* loading = Box("LoadingIcon", view, {0, -LeaderboardPanel::LIST_HEIGHT_TOP / 2}, {200, 50},
                        Color(0.15f, 0.12f, 0.1f, 0.85f), "UI/toast.png", Touch::PassesThrough);
    Caption("Text", loading, {0, 0}, 20, GameUtils::GetTranslateText("Loading..."), {190, 40},
            Color::white());
    loading->SetActive(false);
    panel->loadingIcon = loading;
    return root;
}

} // namespace

// BuildBoard instantiates the row template while it runs, so the row must be registered by the
// time the first board is made.
void RegisterLeaderboardBoardTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(ROW_TEMPLATE, BuildRow);
    engine.RegisterTemplate(MARKER_TEMPLATE, BuildMarker);
    engine.RegisterTemplate(PANEL_TEMPLATE, BuildBoard);
}

PopupTemplate LeaderboardBoardPopupTemplate() {
    return LeaderboardPanel::TemplateOf(PANEL_TEMPLATE);
}

} // namespace game
