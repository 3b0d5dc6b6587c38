// The ranking events' reward popup and HUD icons: drawn boxes, cups and labels.
#include "content/ui/liveops/LeaderboardInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/world2d/SpriteLibrary.h"
#include "liveops/panels/LeaderBoardIconController.h"
#include "liveops/panels/LeaderboardIcon.h"
#include "liveops/panels/LeaderboardRewardPanel.h"
#include "progression/rewards/PopupGiftElement.h"

#include <functional>
#include <string>

namespace game {

namespace {

using namespace sceneparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr const char* PANEL_TEMPLATE = "LeaderboardRewardPanel";
constexpr const char* ICON_TEMPLATE = "LeaderboardIcon";
// Only instantiated here, while the other two names are registered below. It has to be registered
// before the reward panel is built, or the panel gets no slots for the rank reward.
constexpr const char* SLOT_TEMPLATE = "PopupGiftElement";
constexpr int RANK_SLOTS = 3;
constexpr int CUPS = 3;
// The width of one view of the milestone strip, and also the width its content starts with.
constexpr float STRIP_WIDTH = 300;
constexpr float STRIP_HEIGHT = 134;

const Color kDim(0, 0, 0, 0.45f);
const Color kFrame(0.96f, 0.91f, 0.78f, 1);
const Color kFrameEdge(0.55f, 0.36f, 0.2f, 1);
const Color kInk(0.25f, 0.16f, 0.08f, 1);
const Color kGreen(0.3f, 0.65f, 0.3f, 1);
const Color kRed(0.85f, 0.3f, 0.25f, 1);
const Color kGold(0.92f, 0.7f, 0.2f, 1);
// Seen only when a cup's picture cannot be loaded: Style turns the box white as soon as it has
// one.
const Color kCupTints[CUPS] = {Color(0.95f, 0.78f, 0.2f, 1), Color(0.75f, 0.77f, 0.8f, 1),
                               Color(0.78f, 0.5f, 0.27f, 1)};

// Shows a drawn picture on a box's image; the box keeps its colour when the picture is not there.
void Style(GameObject* box, const char* address) {
    auto* image = box->GetComponent<engine::Image>();
    // A null address skips the loading, so boxes without a picture can go through the same call.
    engine::SpritePtr sprite = address ? engine::SpriteLibrary::Current().Load(address) : nullptr;
    if (image == nullptr || sprite == nullptr || sprite->texture.empty()) return;
    image->sprite = std::move(sprite);
    // The image's colour multiplies the picture, so it is set to white to show the picture
    // unchanged.
    image->color = Color::white();
    if (image->sprite->border.horizontal() > 0 || image->sprite->border.vertical() > 0)
        image->type = engine::Image::Type::Sliced;
}

// Builds a coloured rectangle with an optional picture. The colour is set before Style runs,
// because Style replaces it only when the picture is there. The image catches touches unless the
// caller turns raycastTarget off, as is done for faces, cups and the countdown's plate.
GameObject* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color colour,
                const char* style = nullptr) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    go->AddComponent<engine::Image>()->color = colour;
    Style(go, style);
    return go;
}

engine::Text* Caption(const char* name, GameObject* parent, Vector2 position, int size,
                      const std::string& text, Vector2 box, Color colour = kInk) {
    auto* label = Label(name, parent, position, size, box);
    label->text = text;
    label->color = colour;
    // Labels lie over buttons and would otherwise catch the touches meant for them.
    label->raycastTarget = false;
    return label;
}

// Chooses the picture by exact comparison with the colour constants, so pass kGreen or kRed
// themselves. Any other colour, such as kFrameEdge for the strip's arrows, gets the brown button.
const char* ButtonStyle(Color colour) {
    if (colour == kGreen) return "UI/button_green.png";
    if (colour == kRed) return "UI/button_red.png";
    return "UI/button_brown.png";
}

// Builds a button whose click calls onClick with its owner. The owner must not be null, since its
// Lifetime is read at once.
template <class T>
GameObject* Button(const char* name, const std::string& caption, GameObject* parent, Vector2 position,
                   Vector2 size, Color colour, T* owner, std::function<void(T&)> onClick) {
    auto* go = Box(name, parent, position, size, colour, ButtonStyle(colour));
    // The listener keeps only a weak reference and is also bound to the owner's lifetime, so a
    // click that comes after the owner is gone calls nothing.
    engine::WeakRef<T> weak(owner);
    go->AddComponent<engine::Button>()->onClick.AddListener(
        [weak, onClick = std::move(onClick)] {
            if (T* target = weak.Get()) onClick(*target);
        },
        owner->Lifetime());
    engine::Text* label =
        Caption("Caption", go, {0, 0}, 24, caption, {size.x - 8, size.y - 4}, Color::white());
    // Long translations shrink from size 24 down to 12 to stay inside the button. The label's box
    // is 8 narrower and 4 lower than the button, so the claim button of 220 by 60 leaves it 212 by
    // 56.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 12;
    label->resizeTextMaxSize = 24;
    return go;
}

// Builds the popup shown after an event: the final rank with its cup on top, the rank reward's
// slots below, then the scrolled strip of milestone rewards and the claim button. Cups, rank text
// and slots start hidden, and the panel shows what the result calls for.
GameObject* BuildRewardPanel(GameObject* parent) {
    auto* root = FullScreen(PANEL_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<LeaderboardRewardPanel>();
    auto* frame = Box("Popup", root, {0, 0}, {480, 640}, kFrameEdge, "UI/popup_frame.png");
    auto* face = Box("Face", frame, {0, 0}, {468, 628}, kFrame);
    face->GetComponent<engine::Image>()->raycastTarget = false;
    // The frame's picture already contains its inner area, so the face over it becomes
    // transparent. Without the picture the face stays and leaves a plain edge of 6 around it.
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    panel->popup = frame;
    Caption("Title", frame, {0, 270}, 32, GameUtils::GetTranslateText("Event over"), {440, 52});
    Caption("Subtitle", frame, {0, 230}, 20, GameUtils::GetTranslateText("Your final rank"), {440, 30});

    // The cups of ranks 1 to 3 (the last stands for every later rank), the rank written over it.
    for (int k = 0; k < CUPS; ++k) {
        // Names and pictures count from 1 while the list counts from 0: k = 0 gives "Cup1" and
        // "UI/cup_1.png".
        const std::string name = "Cup" + std::to_string(k + 1);
        const std::string style = "UI/cup_" + std::to_string(k + 1) + ".png";
        auto* cup = Box(name.c_str(), frame, {0, 150}, {110, 110}, kCupTints[k], style.c_str());
        cup->GetComponent<engine::Image>()->raycastTarget = false;
        // All three cups stand at the same place, so no more than one of them should be active at
        // a time.
        cup->SetActive(false);
        // The position in the list is the rank minus one, up to the last: rank 2 has index 1,
        // while ranks 3 and 7 both have index 2.
        panel->cups.emplace_back(cup);
    }
    engine::Text* rank = Caption("TextTop", frame, {0, 160}, 34, "", {100, 44}, Color::white());
    rank->gameObject()->SetActive(false);
    panel->textTop = rank;

    // The rank reward's slots side by side.
    Caption("RankRewards", frame, {0, 78}, 20, GameUtils::GetTranslateText("Rank reward"), {440, 28});
    auto* row = UiObject("RewardTop", frame);
    auto& rowRect = engine::RectTransform::Of(row);
    rowRect.SetSizeDelta({400, 130});
    rowRect.SetAnchoredPosition({0, -6});
    // Keeps the slots at their own size and centres them as a group, so a reward of fewer items
    // does not lean to one side.
    auto* rowLayout = row->AddComponent<engine::HorizontalLayoutGroup>();
    rowLayout->spacing = 12;
    rowLayout->childAlignment = engine::TextAnchor::MiddleCenter;
    rowLayout->childControlWidth = false;
    rowLayout->childControlHeight = false;
    rowLayout->childForceExpandWidth = false;
    rowLayout->childForceExpandHeight = false;
    // The variable has the name of the namespace. Before a double colon only namespaces and types
    // are looked up, so engine::RectTransform and the like still work further down.
    engine::Engine& engine = engine::Engine::Current();
    for (int i = 0; i < RANK_SLOTS; ++i) {
        GameObject* slot = engine.Instantiate(SLOT_TEMPLATE, row);
        // A slot that could not be made is left out, so rewardTopElements can be shorter than
        // RANK_SLOTS. Code that fills it must go by the list's size.
        if (slot == nullptr) continue;
        slot->SetActive(false);
        panel->rewardTopElements.emplace_back(slot->GetComponent<PopupGiftElement>());
    }

    // The milestone rewards, one per view of a strip scrolled by its two buttons.
    auto* strip = UiObject("ScrollRewards", frame);
    engine::RectTransform::Of(strip).SetSizeDelta({440, 180});
    engine::RectTransform::Of(strip).SetAnchoredPosition({0, -170});
    panel->scrollRewards = strip;
    Caption("MilestoneRewards", strip, {0, 80}, 20, GameUtils::GetTranslateText("Milestone rewards"),
            {440, 28});
    // The view reaches from x -150 to 150. The arrow buttons at -190 and 190 are 48 wide, so their
    // inner edges at 166 leave a gap of 16 on either side.
    auto* view = Box("ItemReward", strip, {0, -12}, {STRIP_WIDTH, STRIP_HEIGHT}, Color(0, 0, 0, 0.08f));
    auto* scroll = interfaceparts::ScrollView(view, interfaceparts::Scroll::Across);
    auto* content = UiObject("Content", view);
    auto& contentRect = engine::RectTransform::Of(content);
    // Anchored and pivoted at the left edge, so the content grows to the right only and position
    // zero shows its beginning.
    contentRect.SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({STRIP_WIDTH, STRIP_HEIGHT});
    contentRect.SetAnchoredPosition({0, 0});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    // A cell of 130 fits once into the strip's height of 134, which leaves room for a single row
    // of rewards.
    grid->cellSize = Vector2{110, 130};
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    // Only the width follows the rewards; the height stays at STRIP_HEIGHT as set above.
    content->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &contentRect;
    panel->itemReward = scroll;
    panel->rewardLayout = grid;
    panel->milestoneElementHolder = content;
    panel->rewardElementTemplate = {SLOT_TEMPLATE};
    // The panel keeps both arrow buttons besides receiving their clicks, so it can change them as
    // the strip moves.
    panel->btnBack =
        Button<LeaderboardRewardPanel>("BtnBack", "<", strip, {-190, -12}, {48, 64}, kFrameEdge, panel,
                                       [](LeaderboardRewardPanel& p) { p.ScrollToPrevious(); });
    panel->btnNext =
        Button<LeaderboardRewardPanel>("BtnNext", ">", strip, {190, -12}, {48, 64}, kFrameEdge, panel,
                                       [](LeaderboardRewardPanel& p) { p.ScrollToNext(); });

    // Claiming goes through OnClickClose. The popup has no separate close button, so this is the
    // one button here that leads out of it.
    Button<LeaderboardRewardPanel>("ButtonClaim", GameUtils::GetTranslateText("Claim"), frame, {0, -280},
                                   {220, 60}, kGreen, panel,
                                   [](LeaderboardRewardPanel& p) { p.OnClickClose(); });
    return root;
}

// Builds one event's HUD icon. The tap belongs to the square body, not to the larger root, which
// also makes room for the countdown underneath.
GameObject* BuildIcon(GameObject* parent) {
    auto* go = UiObject(ICON_TEMPLATE, parent);
    engine::RectTransform::Of(go).SetSizeDelta({76, 96});
    auto* icon = go->AddComponent<LeaderboardIcon>();
    auto* body = Box("Button", go, {0, 10}, {72, 72}, kGold, "UI/hud_event.png");
    icon->button = body;
    // The same guard as in Button above, written out here because this button has no caption of
    // its own: the rank's text takes that place.
    const engine::WeakRef<LeaderboardIcon> weak(icon);
    body->AddComponent<engine::Button>()->onClick.AddListener(
        [weak] {
            if (LeaderboardIcon* target = weak.Get()) target->OnClick();
        },
        icon->Lifetime());
    icon->textTop = Caption("TextTop", body, {0, 0}, 24, "", {60, 36}, Color::white());
    // The body's lower edge is at 10 - 36 = -26 and this plate's upper edge at -38 + 11 = -27, so
    // the two do not overlap. The countdown's text is a child of the plate and is hidden and shown
    // with it.
    auto* back = Box("CountDownBack", go, {0, -38}, {92, 22}, Color(1, 1, 1, 0.85f));
    back->GetComponent<engine::Image>()->raycastTarget = false;
    icon->textCountDown = Caption("TextCountDown", back, {0, 0}, 14, "", {90, 20});
    // Shown with the countdown, once the event's board has given the icon its rank.
    back->SetActive(false);
    // Its outer edges fall on 28 + 8 = 36, exactly the body's upper right corner.
    auto* dot = Box("Noti", body, {28, 28}, {16, 16}, kRed, "UI/dot_red.png");
    dot->SetActive(false);
    icon->noti = dot;
    return go;
}

} // namespace

// The names registered here are the ones the popup entry and the icon controller refer to, so this
// has to run before either of them makes an object.
void RegisterLeaderboardInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(PANEL_TEMPLATE, BuildRewardPanel);
    engine.RegisterTemplate(ICON_TEMPLATE, BuildIcon);
}

PopupTemplate LeaderboardRewardPopupTemplate() {
    return LeaderboardRewardPanel::TemplateOf(PANEL_TEMPLATE);
}

void BuildLeaderboardIcons(GameObject* topBar) {
    // A column under the mailbox and no-ads buttons on the right of the bar.
    auto* column = UiObject("LeaderboardIcons", topBar);
    // Anchored to the middle of the bar's top edge with the pivot on the column's own top, so the
    // offset leads to the column's upper edge: 234 to the right and 500 down.
    auto& rect = engine::RectTransform::Of(column);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({80, 300});
    rect.SetAnchoredPosition({234, -500});
    // Icons are stacked from the top at their own size, so two of them take 96 + 8 + 96 = 200
    // units.
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* controller = column->AddComponent<LeaderBoardIconController>();
    controller->iconTemplate = {ICON_TEMPLATE};
    // The controller's own object is also the parent for new icons, which is what puts them under
    // the vertical layout.
    controller->spawnPos = column;
}

// Gives the popup's interface two ways to find the panel, so its users need not know
// LeaderboardRewardPanel. The functions run when the popup is asked for, not here. Their written
// return type turns the panel into an interface pointer.
void FillLeaderboardScreens() {
    ILeaderboardRewardPopup::Fill(
        []() -> ILeaderboardRewardPopup* { return LeaderboardRewardPanel::Instance(); },
        []() -> ILeaderboardRewardPopup* { return LeaderboardRewardPanel::ExistingInstance(); });
}

} // namespace game
