// The daily quests' popup (the countdown, the claimed count with the bonus box, a column of five rows and
// the shared reward popup over it), its row and the HUD button: plain boxes and labels until pictures exist.
#include "content/ui/island/DailyQuestInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/RewardPopupInterface.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "progression/daily/DailyQuestButton.h"
#include "progression/daily/DailyQuestElement.h"
#include "progression/daily/DailyQuestPanel.h"
#include "progression/rewards/PopupGift.h"
#include "progression/rewards/PopupGiftInfo.h"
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

// Builds the daily quests' window, its row and the HUD button that belongs to it. BuildPanel makes
// the window with one row in it and stores the parts in DailyQuestPanel's fields, along with the
// row template's name for making more. DailyQuestPopupTemplate describes the window by name, so
// RegisterDailyQuestInterfaceTemplates has to run before the window is opened. The HUD button is
// built directly under the top bar and passes its taps to DailyQuestButton.
constexpr const char* ROW_TEMPLATE = "DailyQuestElement";
constexpr Vector2 FRAME_SIZE{500, 760};
constexpr Vector2 ROW_SIZE{470, 96};
constexpr float ROW_SPACING = 8;

const Color kDim(0, 0, 0, 0.45f);
const Color kGrey(0.55f, 0.55f, 0.55f, 1);
const Color kGold(0.95f, 0.75f, 0.2f, 1);

constexpr ButtonLook kButtons = PlainButtons(22, 10);

// One quest: its text and bar on the left, the reward in the middle, Go, Claim or Claimed on the right.
GameObject* BuildRow(GameObject* parent) {
    auto* row = Box(ROW_TEMPLATE, parent, {0, 0}, ROW_SIZE, kCell, Touch::PassesThrough);
    auto* element = row->AddComponent<DailyQuestElement>();
    // The row has three columns inside its half width of 235: text and bar from x -225 to 35, the
    // reward from 47 to 123, and the button from 127 to 223.
    element->textDescription = FitCaption("Description", row, {-95, 20}, 20, "", {260, 36});
    element->progressSlider = Bar("Slider", row, {-95, -20}, {260, 26}, kGreen, Look::Plain);
    // A child of the bar, so the text stays centred on it.
    element->textProgress = FitCaption("Progress", element->progressSlider.Get()->gameObject(), {0, 0}, 18,
                                       "", {250, 24}, Color::white());
    auto* reward = Box("Reward", row, {85, 0}, {76, 80}, Color(1, 1, 1, 0.5f), Touch::PassesThrough);
    element->iconReward = Box("Icon", reward, {0, 10}, {52, 52}, Color::white(), Touch::PassesThrough)
                              ->GetComponent<engine::Image>();
    element->textReward = FitCaption("Count", reward, {0, -28}, 18, "", {72, 24});
    // Captions are translated while the row is built, so this code gives them the language of that
    // moment.
    const std::string go = GameUtils::GetTranslateText("Go");
    // Go, Claim and Claimed share one place and size, so just one of them should be active at a
    // time. A new row starts with Go.
    element->btnGo = Button<DailyQuestElement>(
        "BtnGo", go, row, {175, 0}, {96, 56}, kBlue, element, [](DailyQuestElement& e) { e.OnClickGo(); },
        kButtons);
    const std::string claim = GameUtils::GetTranslateText("Claim");
    element->btnClaim = Button<DailyQuestElement>(
        "BtnClaim", claim, row, {175, 0}, {96, 56}, kGreen, element,
        [](DailyQuestElement& e) { e.OnClickClaim(); }, kButtons);
    element->btnClaim.Get()->SetActive(false);
    // A plain box with no button on it: the claimed state takes no taps.
    auto* claimed = Box("BtnClaimed", row, {175, 0}, {96, 56}, kGrey, Touch::PassesThrough);
    FitCaption("Caption", claimed, {0, 0}, 20, GameUtils::GetTranslateText("Claimed"), {90, 50},
               Color::white());
    claimed->SetActive(false);
    element->btnClaimed = claimed;
    return row;
}

// The component is added before the buttons that target it. Sibling order matters further down:
// the reward preview must end up above the rows, and the gift popup above the whole window.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen("DailyQuestPanel", parent);
    Panel("Dim", root, kDim);
    root->AddComponent<ReduceUIWhileActive>();
    auto* panel = root->AddComponent<DailyQuestPanel>();
    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge);
    Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    panel->popup = frame;
    const float top = FRAME_SIZE.y / 2;
    FitCaption("Title", frame, {0, top - 40}, 30, GameUtils::GetTranslateText("Daily Quests"), {360, 48});
    Button<DailyQuestPanel>(
        "ButtonClose", "X", frame, {215, top - 40}, {52, 52}, kRed, panel,
        [](DailyQuestPanel& p) { p.OnClickClose(); }, kButtons);
    panel->textCountDown = FitCaption("TextCountDown", frame, {0, top - 84}, 22, "", {240, 30});

    // The claimed count and the bonus box, which shows its contents when tapped.
    panel->progressSlider = Bar("ProgressSlider", frame, {-50, top - 140}, {300, 30}, kGold, Look::Plain);
    panel->textProgress = FitCaption("TextProgress", panel->progressSlider.Get()->gameObject(), {0, 0}, 20,
                                     "", {290, 28}, Color::white());
    // The button itself is fully transparent and gives the bonus box a tap area of 84 by 72. The
    // two pictures inside let touches through, so a tap works whichever of them is shown.
    auto* box = Button<DailyQuestPanel>(
        "Box", "", frame, {170, top - 140}, {84, 72}, Color(0, 0, 0, 0), panel,
        [](DailyQuestPanel& p) { p.OnClickReward(); }, kButtons);
    auto* closed = Box("BoxClose", box, {0, 0}, {70, 60}, Color(0.7f, 0.45f, 0.2f, 1), Touch::PassesThrough);
    FitCaption("Caption", closed, {0, 0}, 16, "5/5", {66, 24}, Color::white());
    auto* opened = Box("BoxOpened", box, {0, 0}, {70, 60}, kGold, Touch::PassesThrough);
    FitCaption("Caption", opened, {0, 0}, 16, GameUtils::GetTranslateText("Claimed"), {66, 24},
               Color::white());
    // The closed and opened pictures lie on the same spot; the window starts with the closed one.
    opened->SetActive(false);
    panel->boxClose = closed;
    panel->boxOpened = opened;
    // The preview is sized by the number of rewards on the panel's static list, so a longer list
    // needs no change here.
    PopupGiftInfo* info = BuildPopupGiftInfo(frame, static_cast<int>(DailyQuestPanel::rewards.size()));
    // This is y 150, while the rows begin at 190, so the preview overlaps them. It is built first
    // and would be hidden behind them without the reordering below.
    engine::RectTransform::Of(info->gameObject()).SetAnchoredPosition({60, top - 230});
    panel->popupGiftInfo = info;

    auto* holder = UiObject("Elements", frame);
    auto& holderRect = engine::RectTransform::Of(holder);
    // There is one gap fewer than there are rows: five rows give 96 * 5 + 8 * 4 = 512.
    const float rowsHeight =
        ROW_SIZE.y * DailyQuestPanel::QUEST_COUNT + ROW_SPACING * (DailyQuestPanel::QUEST_COUNT - 1);
    holderRect.SetSizeDelta({ROW_SIZE.x, rowsHeight});
    // The position is that of the holder's middle, hence the half height. With 512 it is 380 - 190
    // - 256 = -66, so the rows run from y 190 down to -322, above the frame's bottom at -380.
    holderRect.SetAnchoredPosition({0, top - 190 - rowsHeight / 2});
    auto* column = holder->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = ROW_SPACING;
    // Rows keep their own size; the column just places them.
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    // If there are fewer rows than the holder has room for, they gather at the top.
    column->childAlignment = engine::TextAnchor::UpperCenter;
    // The first row is built by a direct call and is in the list from the start. Further rows can
    // come from the template, which uses the same function, so both kinds match.
    panel->elements.emplace_back(BuildRow(holder)->GetComponent<DailyQuestElement>());
    panel->elementTemplate = ObjectTemplate{ROW_TEMPLATE};
    // The info preview is drawn above the rows.
    info->gameObject()->SetAsLastSibling();

    // Over the whole screen, above the window.
    panel->popupGift = BuildPopupGift(root, false);
    return root;
}
} // namespace

// The panel's name here must equal the one in DailyQuestPopupTemplate, and the row's name is
// shared through ROW_TEMPLATE.
void RegisterDailyQuestInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate("DailyQuestPanel", BuildPanel);
    engine.RegisterTemplate(ROW_TEMPLATE, BuildRow);
}

PopupTemplate DailyQuestPopupTemplate() {
    return DailyQuestPanel::TemplateOf("DailyQuestPanel");
}

void BuildDailyQuestButton(GameObject* topBar) {
    auto* button = Box("BtnDailyQuest", topBar, {234, -270}, {64, 64}, kGold);
    auto* daily = button->AddComponent<DailyQuestButton>();
    engine::WeakRef<DailyQuestButton> weak(daily);
    // The listener is tied to the component's lifetime and also checks a weak reference, so a tap
    // after the component is gone does nothing.
    button->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (DailyQuestButton* target = weak.Get()) target->OnClick();
        },
        daily->Lifetime());
    FitCaption("Caption", button, {0, 0}, 18, GameUtils::GetTranslateText("Daily Quests"), {60, 56},
               Color::white());
    // The icon is the button object itself, so hiding or scaling it takes the caption and the dot
    // along.
    daily->icon = button;
    // The dot sits on the upper right corner and reaches y 33, one past the button's edge at 32.
    // It lets touches through so that a tap on it still counts for the button.
    auto* dot = Box("Noti", button, {22, 24}, {18, 18}, kRed, Touch::PassesThrough);
    dot->SetActive(false);
    daily->noti = dot;
}

} // namespace game
