// The daily quests' popup (the countdown, the claimed count with the bonus box, a column of five rows and
// the shared reward popup over it), its row and the HUD button: plain boxes and labels until pictures exist.
#include "content/ui/DailyQuestInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/RewardPopupInterface.h"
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
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The same constant names the row's object, registers its builder and fills the panel's
// elementTemplate, so the three cannot drift apart.
constexpr const char* ROW_TEMPLATE = "DailyQuestElement";
// Positions inside the frame count from its centre: its top edge is at 380. A row of 470 leaves 15
// free on each side of the 500 wide frame.
constexpr Vector2 FRAME_SIZE{500, 760};
constexpr Vector2 ROW_SIZE{470, 96};
constexpr float ROW_SPACING = 8;

const Color kFrame(0.96f, 0.91f, 0.78f, 1);
const Color kFrameEdge(0.55f, 0.36f, 0.2f, 1);
const Color kDim(0, 0, 0, 0.45f);
const Color kInk(0.25f, 0.16f, 0.08f, 1);
const Color kCell(0.87f, 0.8f, 0.64f, 1);
const Color kGreen(0.3f, 0.65f, 0.3f, 1);
const Color kBlue(0.3f, 0.5f, 0.8f, 1);
const Color kGrey(0.55f, 0.55f, 0.55f, 1);
const Color kRed(0.85f, 0.3f, 0.25f, 1);
const Color kGold(0.95f, 0.75f, 0.2f, 1);

// Boxes here let touches through unless asked otherwise, so icons, bars and decoration laid over a
// button don't take its taps.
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

// The text starts at `size` and shrinks down to 10 to fit its box, which leaves room for longer
// translations. It takes no touches, so a tap on a button's caption lands on the button.
engine::Text* Caption(const char* name, GameObject* parent, Vector2 position, int size,
                      const std::string& text, Vector2 box, Color colour = kInk) {
    auto* label = Label(name, parent, position, size, box);
    label->text = text;
    label->color = colour;
    label->raycastTarget = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = size;
    return label;
}

// A button that reaches its component through a weak reference, so a tap after the popup went does nothing.
template <class T>
GameObject* Button(const char* name, const std::string& caption, GameObject* parent, Vector2 position,
                   Vector2 size, Color colour, T* owner, std::function<void(T&)> onClick) {
    // The box has to be touchable here, against Box's default, or the button would get no taps.
    auto* go = Box(name, parent, position, size, colour, true);
    engine::WeakRef<T> weak(owner);
    // The callback is moved into the listener because the parameter ends with this call. The
    // owner's lifetime is handed over as well, which ties the listener to the owner.
    go->AddComponent<engine::Button>()->onClick.AddListener(
        [weak, onClick = std::move(onClick)] {
            if (T* target = weak.Get()) onClick(*target);
        },
        owner->Lifetime());
    // The caption keeps a margin inside the button: a 96 by 56 button gives its text 88 by 52.
    Caption("Caption", go, {0, 0}, 22, caption, {size.x - 8, size.y - 4}, Color::white());
    return go;
}

// The fill spans the bar's height and has no size of its own: both anchors start at the left edge,
// so its width comes from where the slider puts them.
engine::Slider* Bar(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color fillColour) {
    auto* back = Box(name, parent, position, size, Color(0.4f, 0.3f, 0.2f, 1));
    auto* fill = Box("Fill", back, {0, 0}, {0, 0}, fillColour);
    auto& fillRect = engine::RectTransform::Of(fill);
    fillRect.SetAnchors({0, 0}, {0, 1});
    fillRect.SetPivot({0, 0.5f});
    fillRect.SetSizeDelta({0, 0});
    auto* slider = back->AddComponent<engine::Slider>();
    slider->fillRect = &fillRect;
    // The bar only shows a value; without this the player could drag it.
    slider->SetInteractable(false);
    return slider;
}

// One quest: its text and bar on the left, the reward in the middle, Go, Claim or Claimed on the right.
GameObject* BuildRow(GameObject* parent) {
    // This builder runs in two ways: BuildPanel calls it for the first row, and the engine calls
    // it through ROW_TEMPLATE. The quest's texts stay empty here and are reached through the
    // fields stored in the element.
    auto* row = Box(ROW_TEMPLATE, parent, {0, 0}, ROW_SIZE, kCell);
    auto* element = row->AddComponent<DailyQuestElement>();
    element->textDescription = Caption("Description", row, {-95, 20}, 20, "", {260, 36});
    element->progressSlider = Bar("Slider", row, {-95, -20}, {260, 26}, kGreen);
    element->textProgress = Caption("Progress", element->progressSlider.Get()->gameObject(), {0, 0}, 18, "",
                                    {250, 24}, Color::white());
    auto* reward = Box("Reward", row, {85, 0}, {76, 80}, Color(1, 1, 1, 0.5f));
    element->iconReward =
        Box("Icon", reward, {0, 10}, {52, 52}, Color::white())->GetComponent<engine::Image>();
    element->textReward = Caption("Count", reward, {0, -28}, 18, "", {72, 24});
    const std::string go = GameUtils::GetTranslateText("Go");
    // Go, Claim and the Claimed box share one place, {175, 0}, and one size, so just one of the
    // three should be active at a time. A new row starts with Go.
    element->btnGo = Button<DailyQuestElement>("BtnGo", go, row, {175, 0}, {96, 56}, kBlue, element,
                                               [](DailyQuestElement& e) { e.OnClickGo(); });
    const std::string claim = GameUtils::GetTranslateText("Claim");
    element->btnClaim = Button<DailyQuestElement>("BtnClaim", claim, row, {175, 0}, {96, 56}, kGreen, element,
                                                  [](DailyQuestElement& e) { e.OnClickClaim(); });
    element->btnClaim.Get()->SetActive(false);
    // A plain box without a button: once a reward is claimed there is nothing left to tap.
    auto* claimed = Box("BtnClaimed", row, {175, 0}, {96, 56}, kGrey);
    Caption("Caption", claimed, {0, 0}, 20, GameUtils::GetTranslateText("Claimed"), {90, 50}, Color::white());
    claimed->SetActive(false);
    element->btnClaimed = claimed;
    return row;
}

// The tree is the dim backdrop, then the frame, then the reward popup over both. Children draw in
// the order they are made, so moving a build step changes what covers what.
GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen("DailyQuestPanel", parent);
    Panel("Dim", root, kDim);
    root->AddComponent<ReduceUIWhileActive>();
    auto* panel = root->AddComponent<DailyQuestPanel>();
    // The frame takes touches, so a tap between the rows stops at the window and does not reach
    // what lies behind it.
    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, true);
    Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame);
    panel->popup = frame;
    // The header is placed down from this edge: with a top of 380 the title sits at 340, the
    // countdown at 296 and the bar with the bonus box at 240.
    const float top = FRAME_SIZE.y / 2;
    Caption("Title", frame, {0, top - 40}, 30, GameUtils::GetTranslateText("Daily Quests"), {360, 48});
    Button<DailyQuestPanel>("ButtonClose", "X", frame, {215, top - 40}, {52, 52}, kRed, panel,
                            [](DailyQuestPanel& p) { p.OnClickClose(); });
    panel->textCountDown = Caption("TextCountDown", frame, {0, top - 84}, 22, "", {240, 30});

    // The claimed count and the bonus box, which shows its contents when tapped.
    panel->progressSlider = Bar("ProgressSlider", frame, {-50, top - 140}, {300, 30}, kGold);
    panel->textProgress = Caption("TextProgress", panel->progressSlider.Get()->gameObject(), {0, 0}, 20, "",
                                  {290, 28}, Color::white());
    // The button itself is invisible, with an alpha of 0, yet still takes the taps; the closed and
    // the opened box drawn on it let touches through, so the tap works whichever of them shows.
    auto* box = Button<DailyQuestPanel>("Box", "", frame, {170, top - 140}, {84, 72}, Color(0, 0, 0, 0),
                                        panel, [](DailyQuestPanel& p) { p.OnClickReward(); });
    auto* closed = Box("BoxClose", box, {0, 0}, {70, 60}, Color(0.7f, 0.45f, 0.2f, 1));
    Caption("Caption", closed, {0, 0}, 16, "5/5", {66, 24}, Color::white());
    auto* opened = Box("BoxOpened", box, {0, 0}, {70, 60}, kGold);
    Caption("Caption", opened, {0, 0}, 16, GameUtils::GetTranslateText("Claimed"), {66, 24}, Color::white());
    // Both pictures of the box lie on the same spot; the panel starts with the closed one and
    // holds both to swap them.
    opened->SetActive(false);
    panel->boxClose = closed;
    panel->boxOpened = opened;
    // The preview is built with as many slots as the panel has rewards, so a longer reward list
    // needs no change here.
    PopupGiftInfo* info = BuildPopupGiftInfo(frame, static_cast<int>(DailyQuestPanel::rewards.size()));
    engine::RectTransform::Of(info->gameObject()).SetAnchoredPosition({60, top - 230});
    panel->popupGiftInfo = info;

    auto* holder = UiObject("Elements", frame);
    auto& holderRect = engine::RectTransform::Of(holder);
    // Five rows take 5 * 96 + 4 * 8 = 512. The column's centre is then at 380 - 190 - 256 = -66,
    // so the rows run from 190 down to -322, inside the frame's lower edge at -380.
    const float rowsHeight =
        ROW_SIZE.y * DailyQuestPanel::QUEST_COUNT + ROW_SPACING * (DailyQuestPanel::QUEST_COUNT - 1);
    holderRect.SetSizeDelta({ROW_SIZE.x, rowsHeight});
    holderRect.SetAnchoredPosition({0, top - 190 - rowsHeight / 2});
    auto* column = holder->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = ROW_SPACING;
    // The group only places the rows; with control and expansion off they keep the ROW_SIZE they
    // were built with.
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    // One row is made at once; the template on the next line gives the panel the means to make
    // more of the same kind.
    panel->elements.emplace_back(BuildRow(holder)->GetComponent<DailyQuestElement>());
    panel->elementTemplate = ObjectTemplate{ROW_TEMPLATE};
    // The info preview is drawn above the rows.
    info->gameObject()->SetAsLastSibling();

    // Over the whole screen, above the window.
    panel->popupGift = BuildPopupGift(root, false);
    return root;
}
} // namespace

// The panel's builder is registered under the name DailyQuestPopupTemplate passes on, and the
// row's under the name the panel's elementTemplate holds; a change on one side must be made on the
// other.
void RegisterDailyQuestInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate("DailyQuestPanel", BuildPanel);
    engine.RegisterTemplate(ROW_TEMPLATE, BuildRow);
}

PopupTemplate DailyQuestPopupTemplate() {
    return DailyQuestPanel::TemplateOf("DailyQuestPanel");
}

// The component lives on the button it serves: the box is at once the tap target and the `icon`
// the component holds. The caption and the red dot take no touches, so both leave the whole box
// tappable.
void BuildDailyQuestButton(GameObject* topBar) {
    auto* button = Box("BtnDailyQuest", topBar, {234, -270}, {64, 64}, kGold, true);
    auto* daily = button->AddComponent<DailyQuestButton>();
    engine::WeakRef<DailyQuestButton> weak(daily);
    button->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (DailyQuestButton* target = weak.Get()) target->OnClick();
        },
        daily->Lifetime());
    Caption("Caption", button, {0, 0}, 18, GameUtils::GetTranslateText("Daily Quests"), {60, 56},
            Color::white());
    daily->icon = button;
    auto* dot = Box("Noti", button, {22, 24}, {18, 18}, kRed);
    // The dot starts hidden and is handed to the component, so nothing shows until the component
    // turns it on.
    dot->SetActive(false);
    daily->noti = dot;
}

} // namespace game
