// The wishing-tree game as scene data: drawn frames, plain boxes and labels.
#include "content/ui/liveops/WishingTreeInterface.h"

#include "content/scenes/SceneParts.h"
#include "content/ui/InterfaceParts.h"
#include "content/ui/island/RewardPopupInterface.h"
#include "core/text/GameUtils.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "liveops/wishing/Card.h"
#include "liveops/wishing/WishingTreeController.h"
#include "liveops/wishing/WishingTreePanel.h"
#include "progression/rewards/PopupGift.h"

#include <string>

namespace game {

namespace {
using namespace sceneparts;
using namespace interfaceparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds the wishing-tree popup by creating objects from code and handing the panel component
// references to the pieces it works with. BuildPanel runs when its registered template name is
// used: it lays out the frame, calls BuildCard once per board cell, then adds the time-out,
// tutorial and prize layers after the frame. Taps travel back through small callbacks to methods
// of the panel or of the tapped card. The template names are the link between registration, the
// popup entry and the panel's tutorial reference, so the constants have to stay shared.
constexpr const char* PANEL_TEMPLATE = "WishingTreePanel";
constexpr const char* TUT_TEMPLATE = "WishingTreeTutAnim";
constexpr const char* ROW_TEMPLATE = "PopupGiftElement";
constexpr const char* CLIP = "Audio/sfx_touch.wav";
// The window fits the 540 x 960 reference screen; the board is 4 cards across and 6 down.
constexpr Vector2 FRAME_SIZE{520, 900};
// The product, 4 x 6 = 24, is also written out in the progress label's starting text "0/24"; a
// change of the grid has to reach that text too.
constexpr int COLUMNS = 4;
constexpr int ROWS = 6;
constexpr Vector2 CARD_SIZE{96, 104};
// Measured from centre to centre, so with 96 x 104 cards the gaps are 14 across and 10 down.
constexpr Vector2 CARD_STEP{110, 114};

const Color kDim(0, 0, 0, 0.5f);
const Color kCover(0.35f, 0.6f, 0.35f, 1);
const Color kCardFace(1, 0.98f, 0.9f, 1);

// Every Button call in this popup passes this one look, so a change here restyles them together.
constexpr ButtonLook kButtons = DrawnButtons(24, 12);

// The lookup runs while the panel is being built; labels receive the resulting string and not the
// key.
std::string T(const char* key) {
    return GameUtils::GetTranslateText(key);
}

// Makes one card centred at the given position in its parent. The index goes into the object's
// name only; the card's place in the panel's list comes from the order in which BuildPanel adds
// it.
GameObject* BuildCard(GameObject* parent, Vector2 position, int index) {
    const std::string name = "Card_" + std::to_string(index);
    auto* go = Box(name.c_str(), parent, position, CARD_SIZE, kCardFace, "UI/cell.png");
    auto* card = go->AddComponent<Card>();
    card->icon = BoxImage("Icon", go, {0, 0}, {76, 76}, Color::white(), Touch::PassesThrough);
    // The cover has the card's full size and is made after the icon, so it lies over it. It lets
    // touches through, as the icon does, which leaves the tap to the card's own box.
    auto* cover = Box("Outer", go, {0, 0}, CARD_SIZE, kCover, "UI/card_back.png", Touch::PassesThrough);
    Caption("Mark", cover, {0, 0}, 40, "?", {CARD_SIZE.x, CARD_SIZE.y}, Color::white());
    card->outer = cover;
    Tap<Card>(go, card, [](Card& c) { c.OnClick(); });
    return go;
}

GameObject* BuildPanel(GameObject* parent) {
    auto* root = FullScreen(PANEL_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<WishingTreePanel>();
    auto& clips = engine::AudioClipLibrary::Current();
    // All three sounds use the same clip address; giving one of them its own sound means changing
    // only its line.
    panel->appearClip = clips.Load(CLIP);
    panel->disappearClip = clips.Load(CLIP);
    panel->rewardClip = clips.Load(CLIP);

    auto* frame = Box("Popup", root, {0, 0}, FRAME_SIZE, kFrameEdge, "UI/popup_frame.png");
    auto* face =
        Box("Face", frame, {0, 0}, {FRAME_SIZE.x - 12, FRAME_SIZE.y - 12}, kFrame, Touch::PassesThrough);
    // When the frame's artwork has loaded, the flat face on top would hide it, so the face turns
    // fully transparent. Without artwork the face stays visible, 508 x 888 inside 520 x 900, which
    // leaves a 6-unit edge in the frame colour.
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    panel->popup = frame;
    // Positions count from the frame's centre, so these are 450 and -450: the title sits at y =
    // 410 and the play buttons at y = -394.
    const float top = FRAME_SIZE.y / 2;
    const float bottom = -FRAME_SIZE.y / 2;
    // The title is 360 wide and ends at x = 180, while the corner buttons start at 194 (220 less
    // half of 52), so neither side overlaps.
    Caption("Title", frame, {0, top - 40}, 32, T("Wishing Tree"), {FRAME_SIZE.x - 160, 50});
    panel->btnClose = Button<WishingTreePanel>(
        "BtnClose", "X", frame, {FRAME_SIZE.x / 2 - 40, top - 40}, {52, 52}, kRed, panel,
        [](WishingTreePanel& p) { p.OnClickClose(); }, kButtons);
    Button<WishingTreePanel>(
        "BtnTut", "?", frame, {-FRAME_SIZE.x / 2 + 40, top - 40}, {52, 52}, kBlue, panel,
        [](WishingTreePanel& p) { p.OnClickTut(); }, kButtons);

    // The clock, the matched share and the pair counter the markers fly to.
    panel->textTime = Caption("TextTime", frame, {-120, top - 96}, 28, "", {200, 40});
    panel->iconCard =
        Box("IconCard", frame, {60, top - 96}, {44, 44}, kCover, "Icons/icon_card.png", Touch::PassesThrough);
    panel->progressSlider = Bar("ProgressSlider", frame, {170, top - 96}, {150, 28}, kGreen);
    panel->textProgress = Caption("TextProgress", panel->progressSlider.Get()->gameObject(), {0, 0}, 20,
                                  "0/24", {150, 28}, Color::white());
    panel->textResetTime =
        FitCaption("TextResetTime", frame, {0, top - 140}, 22, "", {FRAME_SIZE.x - 40, 32});

    // Cards are placed relative to this object, so its offset of -10 moves the whole grid at once.
    auto* board = UiObject("Board", frame);
    engine::RectTransform::Of(board).SetAnchoredPosition({0, -10});
    for (int row = 0; row < ROWS; ++row)
        for (int column = 0; column < COLUMNS; ++column) {
            // Centres the grid on the board, with row 0 at the top. Column 0 gives (0 - 1.5) * 110
            // = -165 and column 3 gives 165; row 0 gives 2.5 * 114 = 285 and row 5 gives -285. The
            // float divisors matter: integer division would turn 1.5 into 1 and shift the cards
            // sideways by 55.
            const Vector2 at{(static_cast<float>(column) - (COLUMNS - 1) / 2.0f) * CARD_STEP.x,
                             ((ROWS - 1) / 2.0f - static_cast<float>(row)) * CARD_STEP.y};
            GameObject* card = BuildCard(board, at, row * COLUMNS + column);
            // Cards are added row by row, so a card's list position equals the index in its name:
            // row 2, column 1 is Card_9 and cards[9].
            panel->cards.emplace_back(card->GetComponent<Card>());
        }

    panel->btnPlay = Button<WishingTreePanel>(
        "BtnPlay", T("Play"), frame, {0, bottom + 56}, {220, 64}, kGreen, panel,
        [](WishingTreePanel& p) { p.OnClickPlay(); }, kButtons);
    // Shares its centre with the play button and is wider, 260 against 220. Nothing here hides
    // either one; the panel holds both and can switch between them.
    panel->btnWatchAds = Button<WishingTreePanel>(
        "BtnWatchAds", T("Watch ad to play"), frame, {0, bottom + 56}, {260, 64}, kBlue, panel,
        [](WishingTreePanel& p) { p.OnClickPlayWithAds(); }, kButtons);

    // The time-out screen: its body scales in with the reward row and the claim.
    auto* over = FullScreen("GameOverUI", root);
    over->AddComponent<engine::Image>()->color = kDim;
    auto* body = Box("Body", over, {0, 0}, {440, 360}, kFrameEdge, "UI/popup_frame.png");
    Box("Face", body, {0, 0}, {428, 348}, kFrame, Touch::PassesThrough);
    Caption("Title", body, {0, 130}, 32, T("Time's up"), {400, 50});
    auto* holder = UiObject("ElementHolder", body);
    engine::RectTransform::Of(holder).SetSizeDelta({200, 140});
    engine::RectTransform::Of(holder).SetAnchoredPosition({0, 20});
    panel->elementHolder = holder;
    // Only the name is stored here. RegisterWishingTreeInterfaceTemplates does not register this
    // one, so the reward row depends on a registration made elsewhere.
    panel->rewardElementTemplate = ObjectTemplate{ROW_TEMPLATE};
    Button<WishingTreePanel>(
        "BtnClaim", T("Claim"), body, {0, -120}, {200, 60}, kGreen, panel,
        [](WishingTreePanel& p) { p.OnClickClaim(); }, kButtons);
    over->SetActive(false);
    panel->gameOverUI = over;

    // The tutorial: its animation plays on the panel; the button that ends it comes after a moment.
    auto* tut = FullScreen("TutPanel", root);
    auto* tutFrame = Box("Frame", tut, {0, 0}, {480, 520}, kFrameEdge, "UI/popup_frame.png");
    Box("Face", tutFrame, {0, 0}, {468, 508}, kFrame, Touch::PassesThrough);
    FitCaption("Text", tutFrame, {0, 170}, 24, T("Wishing Tree Tutorial"), {440, 140});
    panel->tutPanel = tut;
    panel->tutAnimationTemplate = ObjectTemplate{TUT_TEMPLATE};
    panel->closeTut = Button<WishingTreePanel>(
        "CloseTut", T("OK"), tutFrame, {0, -200}, {180, 60}, kGreen, panel,
        [](WishingTreePanel& p) { p.CloseTut(); }, kButtons);

    // A cleared board's prize box; its continue confirms the prize as the time-out's claim does.
    PopupGift* gift = BuildPopupGift(root, false);
    // The callback is stored in the gift, so it holds the panel weakly: if the panel is already
    // gone, continuing does nothing.
    engine::WeakRef<WishingTreePanel> weak(panel);
    gift->OnClickContinue = [weak] {
        if (WishingTreePanel* live = weak.Get()) live->OnConfirmClaim();
    };
    panel->popupGift = gift;
    return root;
}

// Two cards turning up a pair, drawn small over the tutorial text.
GameObject* BuildTutAnim(GameObject* parent) {
    auto* go = UiObject(TUT_TEMPLATE, parent);
    engine::RectTransform::Of(go).SetSizeDelta({300, 160});
    Box("Left", go, {-60, -10}, CARD_SIZE, kCardFace, "UI/cell.png", Touch::PassesThrough);
    Box("Right", go, {60, -10}, CARD_SIZE, kCardFace, "UI/cell.png", Touch::PassesThrough);
    // The cards' inner edges are at -12 and 12, so this 40-wide label reaches 8 units over each;
    // it is made last to lie on top.
    Caption("Equal", go, {0, -10}, 36, "=", {40, 40});
    return go;
}

} // namespace

void RegisterWishingTreeInterfaceTemplates() {
    engine::Engine& engine = engine::Engine::Current();
    engine.RegisterTemplate(PANEL_TEMPLATE, BuildPanel);
    engine.RegisterTemplate(TUT_TEMPLATE, BuildTutAnim);
}

PopupTemplate WishingTreePopupTemplate() {
    return WishingTreePanel::TemplateOf(PANEL_TEMPLATE);
}

// Each call creates another object without checking for an existing one, so call it once per map.
void BuildWishingTreeController() {
    engine::GameObject::Create("WishingTreeController")->AddComponent<WishingTreeController>();
}

} // namespace game
