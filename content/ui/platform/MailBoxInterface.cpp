// The mailbox panel (a scrolling list of rows over the selected message's detail, with claim all and
// delete read below), its row, its reward area and the HUD button: plain boxes and labels until pictures
// exist.
#include "content/ui/platform/MailBoxInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "platform/mail/MailBoxController.h"
#include "platform/mail/MailBoxPanel.h"
#include "platform/mail/MailBoxPanelUI.h"
#include "platform/mail/MailBoxRewardContent.h"
#include "platform/mail/VornMailBoxItem.h"
#include "platform/mail/VornMailBoxItemUI.h"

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

// Builds the mailbox's objects in code and wires them to the components that run it. The template
// builders put a logic component and its UI component on the root and store the created objects in
// their fields. Control starts at the HUD button, whose controller knows the panel by template
// name; the panel in turn holds the names of the row and the reward area. Those names join the two
// sides, so the templates have to be registered before one is asked for.
constexpr const char* PANEL_TEMPLATE = "MailBoxPanel";
constexpr const char* ROW_TEMPLATE = "MailRow";
constexpr const char* REWARD_TEMPLATE = "MailBoxRewardContent";
// The frame fits the 540-wide reference screen with a margin; the list shows four rows at a time.
constexpr Vector2 FRAME_SIZE{500, 840};
constexpr Vector2 ROW_SIZE{450, 64};
constexpr float ROW_SPACING = 6;
// Four rows of 64 and the three gaps of 6 between them take 274; the extra 8 pays for the 4-unit
// inset that BuildList leaves above and below the view. The height is therefore 282, and the inner
// width of 452 just holds a 450-wide row.
constexpr Vector2 LIST_SIZE{460, 4 * ROW_SIZE.y + 3 * ROW_SPACING + 8};
constexpr float LIST_Y = 200;
constexpr Vector2 DETAIL_SIZE{460, 350};
// Together with LIST_Y this keeps the two areas apart: the list covers 59 to 341 and the detail
// -305 to 45, with the title above them and the bottom buttons, whose tops are at -342, below.
constexpr float DETAIL_Y = -130;

const Color kDim(0, 0, 0, 0.45f);
const Color kGold(0.95f, 0.75f, 0.2f, 1);
const Color kPurple(0.6f, 0.4f, 0.8f, 1);

// The panel's texts shrink to fit their boxes, aligned as the layout asks.
engine::Text* FitText(const char* name, GameObject* parent, Vector2 position, int size,
                      const std::string& text, Vector2 box, Color colour = kInk,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* label = FitCaption(name, parent, position, size, text, box, colour);
    label->alignment = alignment;
    return label;
}

// Plain buttons whose listeners the panel's own code adds.
constexpr ButtonLook kButtonLook = PlainButtons(22, 10);

// Box and button are one object. `label` is optional: a caller whose caption changes later passes
// a pointer and gets the text back, as BuildDetail does for the action button.
engine::Button* ButtonBox(const char* name, const std::string& caption, GameObject* parent, Vector2 position,
                          Vector2 size, Color colour, engine::Text** label = nullptr) {
    auto* go = Box(name, parent, position, size, colour);
    auto* button = go->AddComponent<engine::Button>();
    engine::Text* text = ButtonCaption(go, caption, size, kButtonLook);
    if (label != nullptr) *label = text;
    return button;
}

// The key is looked up once, while the object is being built; the caption then holds the resulting
// string and not the key.
std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

// The scrolling list and the text shown while it has no row.
void BuildList(GameObject* frame, MailBoxPanelUI* ui) {
    auto* back = Box("List", frame, {0, LIST_Y}, LIST_SIZE, kCell, Touch::PassesThrough);
    auto* view = UiObject("ScrollView", back);
    auto& viewRect = engine::RectTransform::Of(view);
    viewRect.SetAnchors({0, 0}, {1, 1});
    viewRect.SetOffsetMin({4, 4});
    viewRect.SetOffsetMax({-4, -4});
    auto* scroll = ScrollView(view, Scroll::Down);
    auto* holder = UiObject("ElementHolder", view);
    auto& holderRect = engine::RectTransform::Of(holder);
    // Anchored and pivoted at the top centre, the holder keeps its top edge in place and grows
    // downwards with the rows. Its height starts at 0 because the size fitter sets it.
    holderRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    holderRect.SetPivot({0.5f, 1});
    holderRect.SetSizeDelta({ROW_SIZE.x, 0});
    holderRect.SetAnchoredPosition({0, 0});
    auto* column = holder->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = ROW_SPACING;
    // The layout places the rows but leaves their own size of 450 by 64 alone. The fitter then
    // takes the column's preferred height: ten rows give 10 * 64 + 9 * 6 = 694, which scrolls in a
    // view of 274.
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    holder->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &holderRect;
    ui->elementHolder = holder;

    auto* empty = UiObject("PanelEmpty", back);
    engine::RectTransform::Of(empty).SetSizeDelta(LIST_SIZE);
    FitText("Text", empty, {0, 0}, 24, T("Your mailbox is empty"), {420, 40});
    ui->panelEmpty = empty;
}

// The selected message: its text, its reward, the text field of a message that asks for one, the
// action button and the delete button; over it the placeholder shown while nothing is selected.
void BuildDetail(GameObject* frame, MailBoxPanelUI* ui) {
    auto* area = Box("Detail", frame, {0, DETAIL_Y}, DETAIL_SIZE, kCell, Touch::PassesThrough);
    auto* detail = UiObject("DetailPanel", area);
    engine::RectTransform::Of(detail).SetSizeDelta(DETAIL_SIZE);
    ui->detailPanel = detail;
    // The parts are stacked at fixed heights: text 45 to 165, reward -27 to 37, reward text -60 to
    // -30, field -114 to -66, buttons -173 to -117, in a half height of 175. Making one taller
    // means moving those below it.
    ui->contentText = FitText("ContentText", detail, {0, 105}, 22, "", {DETAIL_SIZE.x - 30, 120}, kInk,
                              engine::TextAnchor::UpperLeft);

    auto* reward = Box("RewardPanel", detail, {0, 5}, {DETAIL_SIZE.x - 30, 64}, kFrame, Touch::PassesThrough);
    FitText("RewardLabel", reward, {-160, 0}, 20, T("Reward"), {100, 40});
    // An empty place for the reward template. BuildRewardContent stretches to its parent, so the
    // size set here decides the reward's area; it starts at -100, just right of the label's end at
    // -110.
    auto* rewardHolder = UiObject("RewardContentHolder", reward);
    auto& holderRect = engine::RectTransform::Of(rewardHolder);
    holderRect.SetSizeDelta({300, 56});
    holderRect.SetAnchoredPosition({50, 0});
    ui->rewardPanel = reward;
    ui->rewardContentHolder = rewardHolder;
    ui->rewardText = FitText("RewardText", detail, {0, -45}, 20, "", {DETAIL_SIZE.x - 30, 30}, kGreen);

    auto* input = Box("InputPanel", detail, {0, -90}, {DETAIL_SIZE.x - 30, 48}, Color::white());
    auto* field = input->AddComponent<engine::InputField>();
    field->characterLimit = 100;
    field->textComponent = FitText("Text", input, {0, 0}, 22, "", {DETAIL_SIZE.x - 50, 44}, kInk,
                                   engine::TextAnchor::MiddleLeft);
    auto* hint =
        FitText("Placeholder", input, {0, 0}, 22, T("Type your answer here"), {DETAIL_SIZE.x - 50, 44},
                Color(0.5f, 0.5f, 0.5f, 1), engine::TextAnchor::MiddleLeft);
    field->placeholder = hint;
    ui->inputPanel = input;
    ui->inputText = field;

    // The button has a holder of its own and the panel receives both: the holder switches the
    // whole action on or off, the button and its text serve the click and the caption. The claim
    // text is just the starting caption.
    auto* submitPanel = UiObject("ButtonSubmitPanel", detail);
    engine::RectTransform::Of(submitPanel).SetSizeDelta({200, 60});
    engine::RectTransform::Of(submitPanel).SetAnchoredPosition({-90, -145});
    engine::Text* label = nullptr;
    ui->buttonSubmit =
        ButtonBox("ButtonSubmit", T(MailBoxTexts::CLAIM), submitPanel, {0, 0}, {190, 56}, kGreen, &label);
    ui->buttonText = label;
    ui->buttonSubmitPanel = submitPanel;
    ui->buttonDeleteMail = ButtonBox("ButtonDelete", T("Delete"), detail, {130, -145}, {150, 56}, kRed);

    // Drawn over the detail and taking its touches, so nothing of a message shows or answers while
    // nothing is selected.
    auto* placeholder = Box("PanelEmptyContent", area, {0, 0}, DETAIL_SIZE, kCell);
    FitText("Text", placeholder, {0, 0}, 24, T("Choose a mail to read it"), {420, 40});
    ui->panelEmptyContent = placeholder;
}

// Both components sit on the root, and the panel finds its objects through `uiManager`. Later
// children are drawn over earlier ones, so the dim backdrop comes first, then the frame with its
// face, and the list and detail last. The contents hang on the frame and not on the root, so that
// they follow whatever is done to `popup`.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(PANEL_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<MailBoxPanel>();
    auto* ui = root->AddComponent<MailBoxPanelUI>();
    panel->uiManager = ui;
    panel->mailboxItemTemplate = ObjectTemplate{ROW_TEMPLATE};
    panel->mailBoxRewardContentTemplate = ObjectTemplate{REWARD_TEMPLATE};

    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, Touch::PassesThrough);
    Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    FitText("Title", frame, {0, FRAME_SIZE.y / 2 - 44}, 32, T("Mailbox"), {FRAME_SIZE.x - 140, 56});
    panel->popup = frame;
    ui->buttonClose =
        ButtonBox("ButtonClose", "X", frame, {FRAME_SIZE.x / 2 - 40, FRAME_SIZE.y / 2 - 40}, {56, 56}, kRed);
    BuildList(frame, ui);
    BuildDetail(frame, ui);
    const float bottom = -FRAME_SIZE.y / 2 + 48;
    ui->buttonClaimAll =
        ButtonBox("ButtonClaimAll", T("Claim all"), frame, {-115, bottom}, {210, 60}, kGreen);
    ui->buttonDeleteRead =
        ButtonBox("ButtonDeleteRead", T("Delete read"), frame, {115, bottom}, {210, 60}, kFrameEdge);
    return root;
}

// One row: the kind's icon, the title and the date; the highlight frames the selected row.
GameObject* BuildRow(GameObject* parent) {
    auto* row = Box(ROW_TEMPLATE, parent, {0, 0}, ROW_SIZE, kFrame);
    // The button is on the row itself; the highlight and the icons let touches through, so a tap
    // on them still reaches it.
    row->AddComponent<engine::Button>();
    auto* ui = row->AddComponent<VornMailBoxItemUI>();
    ui->canvasGroup = row->AddComponent<engine::CanvasGroup>();
    auto* item = row->AddComponent<VornMailBoxItem>();
    item->uiManager = ui;
    // Made before the icons and texts, so its translucent colour tints the row's face and not
    // them.
    auto* highlight =
        Box("Highlight", row, {0, 0}, ROW_SIZE, Color(1, 0.85f, 0.3f, 0.45f), Touch::PassesThrough);
    highlight->SetActive(false);
    ui->highlight = highlight;
    // All four icons share one place at the left end, x = -193, and start hidden, so at most one
    // of them should be active in a row.
    auto icon = [&](const char* name, const char* mark, Color colour) {
        auto* go = Box(name, row, {-ROW_SIZE.x / 2 + 32, 0}, {48, 48}, colour, Touch::PassesThrough);
        FitText("Mark", go, {0, 0}, 16, mark, {46, 46}, Color::white());
        go->SetActive(false);
        return go;
    };
    ui->iconBox = icon("IconBox", "Gift", kGold);
    ui->iconInfo = icon("IconInfo", "Info", kBlue);
    ui->iconLink = icon("IconLink", "Link", kGreen);
    ui->iconInput = icon("IconInput", "Ask", kPurple);
    ui->textTitle =
        FitText("TextTitle", row, {-20, 0}, 22, "", {250, 52}, kInk, engine::TextAnchor::MiddleLeft);
    ui->textDate = FitText("TextDate", row, {ROW_SIZE.x / 2 - 60, 0}, 18, "", {108, 40}, kInk,
                           engine::TextAnchor::MiddleRight);
    return row;
}

// The anchors span the parent and both offsets are 0, so the root fills it. The text has a fixed
// size that suits the 300 by 56 holder made in BuildDetail.
GameObject* BuildRewardContent(GameObject* parent) {
    auto* go = UiObject(REWARD_TEMPLATE, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    auto* ui = go->AddComponent<MaiBoxRewardPanelUI>();
    ui->rewardContentText =
        FitText("RewardContentText", go, {0, 0}, 22, "", {290, 50}, kInk, engine::TextAnchor::MiddleLeft);
    go->AddComponent<MailBoxRewardContent>()->uiManager = ui;
    return go;
}

} // namespace

// The templates go to the engine that is current at the call, under the same constants that the
// panel and the HUD button put in their ObjectTemplate.
void RegisterMailBoxInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(PANEL_TEMPLATE, BuildPanel);
    engine.RegisterTemplate(ROW_TEMPLATE, BuildRow);
    engine.RegisterTemplate(REWARD_TEMPLATE, BuildRewardContent);
}

void BuildMailBoxButton(GameObject* topBar) {
    auto* button = Box("BtnMailBox", topBar, {234, -340}, {64, 64}, kBlue);
    auto* controller = button->AddComponent<MailBoxController>();
    controller->panelTemplate = ObjectTemplate{PANEL_TEMPLATE};
    // The listener holds a weak reference instead of the pointer and is tied to the controller's
    // lifetime, so a click after the controller is gone does nothing.
    engine::WeakRef<MailBoxController> weak(controller);
    button->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (MailBoxController* target = weak.Get()) target->ShowMailBox();
        },
        controller->Lifetime());
    FitText("Caption", button, {0, 6}, 18, T("Mail"), {60, 40}, Color::white());
    // Centred at {22, 24} with a half size of 13, the badge reaches 35 and 37, a little past the
    // button's edge at 32. The count is its child, so hiding the badge hides the number too.
    auto* dot = Box("Noti", button, {22, 24}, {26, 26}, kRed, Touch::PassesThrough);
    controller->textCount = FitText("TextCount", dot, {0, 0}, 16, "", {24, 24}, Color::white());
    dot->SetActive(false);
    controller->noti = dot;
}

} // namespace game
