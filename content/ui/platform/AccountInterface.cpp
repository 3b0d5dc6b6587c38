// The sign-in overlay (a full-screen shade over every scene with a title and a detail line) and the save
// chooser (the device save beside the cloud save, each with the button that keeps it, and a waiting line
// while the cloud islands load).
#include "content/ui/platform/AccountInterface.h"

#include "content/scenes/SceneParts.h"
#include "core/text/GameUtils.h"
#include "engine/scene/Engine.h"
#include "engine/ui/widgets/Button.h"
#include "engine/world2d/SpriteLibrary.h"
#include "platform/AccountTransactionController.h"
#include "platform/AppleSignInController.h"
#include "platform/FacebookController.h"
#include "platform/GoogleSignInController.h"
#include "platform/panels/ChooseDataPanel.h"

#include <functional>
#include <string>

namespace game {

namespace {
using namespace sceneparts;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Builds two account screens from code: a sign-in overlay made directly under a given parent, and
// a save chooser registered as a popup template. Both are assembled from the local Box, Caption
// and MakeButton helpers, which fall back to plain colours when artwork is unavailable. The
// builders store the created labels and objects in fields of the controller or panel, which can
// then fill in text and switch parts on or off. In the chooser, clicks go the other way, through
// weak references back to the panel.
constexpr const char* CHOOSER_TEMPLATE = "ChooseDataPanel";
// Above the popups, the dialogs and the curtain; below the loading overlay and the clock's prompts.
constexpr int OVERLAY_ORDER = 850;
constexpr Vector2 REFERENCE_SCREEN{540, 960};

const Color kFrame(0.96f, 0.91f, 0.78f, 1);
const Color kFrameEdge(0.55f, 0.36f, 0.2f, 1);
const Color kDim(0, 0, 0, 0.45f);
const Color kShade(0, 0, 0, 0.7f);
const Color kInk(0.25f, 0.16f, 0.08f, 1);
const Color kCell(0.87f, 0.8f, 0.64f, 1);
const Color kRed(0.85f, 0.3f, 0.25f, 1);

// Replaces a box's plain colour with artwork if it can. A null address skips the lookup, and a
// missing image, a missing sprite or an empty texture leaves the box exactly as the caller
// coloured it.
void Style(GameObject* box, const char* address) {
    auto* image = box->GetComponent<engine::Image>();
    engine::SpritePtr sprite = address ? engine::SpriteLibrary::Current().Load(address) : nullptr;
    if (image == nullptr || sprite == nullptr || sprite->texture.empty()) return;
    image->sprite = std::move(sprite);
    // An image's colour tints its sprite, so white shows the artwork in its own colours; the box's
    // colour is therefore only the fallback.
    image->color = Color::white();
    // Reads the border through the image, because the local pointer was moved from above. Slicing
    // keeps the corners at their size when the box is stretched.
    if (image->sprite->border.horizontal() > 0 || image->sprite->border.vertical() > 0)
        image->type = engine::Image::Type::Sliced;
}

GameObject* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color colour,
                const char* style = nullptr, bool touchable = false) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    auto* image = go->AddComponent<engine::Image>();
    // Must come before Style, which sets white once artwork loads; set afterwards, this colour
    // would tint the artwork.
    image->color = colour;
    Style(go, style);
    image->raycastTarget = touchable;
    return go;
}

// The given size is an upper limit: text too long for its box shrinks, down to 12 at the least.
// The label ignores touches, so a caption on a button does not take the button's click.
engine::Text* Caption(const char* name, GameObject* parent, Vector2 position, int size,
                      const std::string& text, Vector2 box, Color colour = kInk) {
    auto* label = Label(name, parent, position, size, box);
    label->text = text;
    label->color = colour;
    label->raycastTarget = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 12;
    label->resizeTextMaxSize = size;
    return label;
}

// The owner must not be null, since its Lifetime() is read while the listener is being added. The
// click handler is moved into the listener, which keeps a weak reference and calls the handler
// only while the owner still exists.
template <class T>
engine::Button* MakeButton(const char* name, const std::string& caption, GameObject* parent, Vector2 position,
                           Vector2 size, Color colour, T* owner, std::function<void(T&)> onClick) {
    auto* go = Box(name, parent, position, size, colour, "UI/button_red.png", true);
    engine::WeakRef<T> weak(owner);
    auto* button = go->AddComponent<engine::Button>();
    button->onClick.AddListener(
        [weak, onClick = std::move(onClick)] {
            if (T* target = weak.Get()) onClick(*target);
        },
        owner->Lifetime());
    // The caption's box is 8 narrower and 4 lower than the button, for example 192 x 56 in a 200 x
    // 60 button, which keeps the text off the edges.
    Caption("Caption", go, {0, 0}, 22, caption, {size.x - 8, size.y - 4}, Color::white());
    return button;
}

// Lays out the chooser with its level and gem texts empty; the panel receives references to those
// labels and has to fill them before the two saves can be compared.
GameObject* BuildChooseDataPanel(GameObject* parent) {
    auto* root = FullScreen(CHOOSER_TEMPLATE, parent);
    Panel("Dim", root, kDim);
    auto* panel = root->AddComponent<ChooseDataPanel>();
    const Vector2 size{480, 460};
    auto* frame = Box("Popup", root, {0, 0}, size, kFrameEdge, "UI/popup_frame.png", true);
    auto* face = Box("Face", frame, {0, 0}, {size.x - 12, size.y - 12}, kFrame);
    // The face covers the frame, so it turns transparent once the frame has artwork. Otherwise it
    // is the 468 x 448 fill inside a 6-unit edge.
    if (frame->GetComponent<engine::Image>()->sprite)
        face->GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
    panel->popup = frame;
    Caption("Title", frame, {0, 180}, 30, GameUtils::GetTranslateText("Choose your save"), {420, 50});
    // Builds one save's column and writes its two labels into the references passed in, which are
    // the panel's own fields. With x at -110 and 110 and a width of 200, the columns span -210 to
    // -10 and 10 to 210.
    auto column = [&](const char* name, float x, const std::string& heading,
                      engine::WeakRef<engine::Text>& level, engine::WeakRef<engine::Text>& gems) {
        auto* cell = Box(name, frame, {x, 10}, {200, 230}, kCell, "UI/cell.png");
        Caption("Heading", cell, {0, 80}, 24, heading, {180, 40});
        level = Caption("TextLevel", cell, {0, 20}, 28, "", {180, 44});
        Box("IconGem", cell, {-40, -50}, {44, 44}, Color(0.3f, 0.7f, 0.95f, 1), "Icons/ss_001.png");
        gems = Caption("TextGem", cell, {30, -50}, 26, "", {110, 44});
    };
    column("Local", -110, GameUtils::GetTranslateText("This device"), panel->textLevelLocal,
           panel->textGemLocal);
    column("Cloud", 110, GameUtils::GetTranslateText("Cloud save"), panel->textLevelCloud,
           panel->textGemCloud);
    // Under each save, the button that keeps it.
    MakeButton<ChooseDataPanel>("ButtonLocal", GameUtils::GetTranslateText("Keep this one"), frame,
                                {-110, -165}, {200, 60}, Color(0.3f, 0.65f, 0.3f, 1), panel,
                                [](ChooseDataPanel& p) { p.OnClickLocal(); });
    // Both buttons carry the same caption, so only the column above and the callback tell them
    // apart; position and callback have to be moved together.
    MakeButton<ChooseDataPanel>("ButtonCloud", GameUtils::GetTranslateText("Keep this one"), frame,
                                {110, -165}, {200, 60}, Color(0.3f, 0.65f, 0.3f, 1), panel,
                                [](ChooseDataPanel& p) { p.OnClickCloud(); });
    // The centre is at (200, 190), so the 56-unit button ends 12 units inside the frame's top and
    // right edges.
    MakeButton<ChooseDataPanel>("ButtonClose", "X", frame, {size.x / 2 - 40, size.y / 2 - 40}, {56, 56}, kRed,
                                panel, [](ChooseDataPanel& p) { p.OnClickClose(); });
    // Outside the frame, which waits at scale 0: the line is seen while the islands load.
    auto* wait = Box("PanelWait", root, {0, 0}, {360, 90}, Color(0.15f, 0.12f, 0.1f, 0.9f), "UI/toast.png");
    Caption("Text", wait, {0, 0}, 26, GameUtils::GetTranslateText("Loading the cloud save..."), {340, 70},
            Color::white());
    // Hidden until needed; the panel keeps the reference with which it can show the line again.
    wait->SetActive(false);
    panel->panelWait = wait;
    return root;
}

} // namespace

// Creates the controller's object first and hangs the canvas and the providers below it, so they
// all share its life. The returned root stays active whether or not the shade is showing.
GameObject* BuildAccountOverlay(GameObject* parent) {
    auto* root = GameObject::Create("AccountTransactionController", parent);
    auto* overlay = root->AddComponent<AccountTransactionController>();
    auto* canvas = OverlayCanvas("AccountCanvas", root, OVERLAY_ORDER);
    // The canvas must come with a scaler, as the result is used without a check. Scaling with the
    // screen lets the sizes below be written in 540 x 960 units: the 460-wide box leaves 40 on
    // each side.
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = REFERENCE_SCREEN;
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->keepReferenceWhole = true;
    // The shade takes every touch while the overlay is up: nothing of the game below reacts.
    auto* shade = Panel("Panel", canvas, kShade);
    shade->raycastTarget = true;
    auto* box = Box("Box", shade->gameObject(), {0, 0}, {460, 300}, kFrameEdge, "UI/popup_frame.png");
    Box("Face", box, {0, 0}, {448, 288}, kFrame);
    // The two lines start empty and do not overlap: this one spans y = 40 to 120, the detail line
    // -115 to 35.
    overlay->transactionStatus = Caption("TextTransactionStatus", box, {0, 80}, 30, "", {420, 80});
    overlay->detailStatus = Caption("TextDetailStatus", box, {0, -40}, 22, "", {420, 150});
    // Only the shade is switched off, and the box and texts with it. The controller sits on the
    // root above, so it stays active while the overlay is hidden.
    shade->gameObject()->SetActive(false);
    overlay->panel = shade->gameObject();
    // The providers, in the order the overlay's log-out asks them.
    GameObject::Create("FacebookController", root)->AddComponent<FacebookController>();
    GameObject::Create("GoogleSignInController", root)->AddComponent<GoogleSignInController>();
    GameObject::Create("AppleSignInController", root)->AddComponent<AppleSignInController>();
    return root;
}

// Has to run before the chooser is opened by name. The overlay needs no registration, because
// BuildAccountOverlay creates it directly.
void RegisterAccountInterfaceTemplates() {
    engine::Engine::Current().RegisterTemplate(CHOOSER_TEMPLATE, BuildChooseDataPanel);
}

// Uses the same constant as the registration, so the popup entry and the builder cannot end up
// under different names.
PopupTemplate ChooseDataPopupTemplate() {
    return ChooseDataPanel::TemplateOf(CHOOSER_TEMPLATE);
}

} // namespace game
