// The interface templates' small builders.
#include "content/ui/InterfaceParts.h"

#include "core/widgets/CanvasDynamicAdjust.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/world2d/SpriteLibrary.h"

namespace game::interfaceparts {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The canvas comes from OverlayCanvas, which must already have put a CanvasScaler on it: the
// scaler is fetched here, not added.
GameObject* ReferenceCanvas(const char* name, int sortingOrder) {
    auto* canvas = sceneparts::OverlayCanvas(name, nullptr, sortingOrder);
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = REFERENCE_SCREEN;
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->keepReferenceWhole = true;
    canvas->AddComponent<CanvasDynamicAdjust>();
    return canvas;
}

// Nothing on the box changes until the image, the sprite and its texture are all known to be
// there, so after a false the caller still has its coloured box and can add a written mark
// instead.
bool Style(GameObject* box, const char* address) {
    auto* image = box->GetComponent<engine::Image>();
    engine::SpritePtr sprite = address ? engine::SpriteLibrary::Current().Load(address) : nullptr;
    if (image == nullptr || sprite == nullptr || sprite->texture.empty()) return false;
    image->sprite = std::move(sprite);
    // An image's colour tints its picture; white shows the picture in its own colours.
    image->color = Color::white();
    if (image->sprite->border.horizontal() > 0 || image->sprite->border.vertical() > 0)
        image->type = engine::Image::Type::Sliced;
    return true;
}

// The colour is set first and acts as the fallback: when the style loads, Style turns the colour
// to white, otherwise the box stays a plain coloured one.
GameObject* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color colour,
                const char* style, Touch touch) {
    auto* go = sceneparts::UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    auto* image = go->AddComponent<engine::Image>();
    image->color = colour;
    image->raycastTarget = touch == Touch::Takes;
    Style(go, style);
    return go;
}

GameObject* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color colour,
                Touch touch) {
    return Box(name, parent, position, size, colour, nullptr, touch);
}

engine::Image* BoxImage(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color colour,
                        Touch touch) {
    return Box(name, parent, position, size, colour, nullptr, touch)->GetComponent<engine::Image>();
}

// With both anchors on one point the box doesn't stretch with its parent. The object is handed
// back so the call can wrap a builder.
GameObject* Anchor(GameObject* go, Vector2 anchor) {
    engine::RectTransform::Of(go).SetAnchors(anchor, anchor);
    return go;
}

// The match is on the very colour constants. A near shade such as the HUD's build button, 0.3,
// 0.6, 0.3, is not kGreen and gets the blue picture.
const char* ButtonStyle(Color colour) {
    if (colour == kGreen) return "UI/button_green.png";
    if (colour == kRed) return "UI/button_red.png";
    if (colour == kFrameEdge) return "UI/button_brown.png";
    return "UI/button_blue.png";
}

engine::Text* Caption(const char* name, GameObject* parent, Vector2 position, int size,
                      const std::string& text, Vector2 box, Color colour) {
    auto* label = sceneparts::Label(name, parent, position, size, box);
    label->text = text;
    label->color = colour;
    label->raycastTarget = false;
    return label;
}

// Best fit works between the two limits, so the text is never larger than `size`, even in a roomy
// box.
engine::Text* FitCaption(const char* name, GameObject* parent, Vector2 position, int size,
                         const std::string& text, Vector2 box, Color colour, int smallest) {
    auto* label = Caption(name, parent, position, size, text, box, colour);
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = smallest;
    label->resizeTextMaxSize = size;
    return label;
}

// Look::Plain passes no address for either picture, which leaves both boxes in their colours.
engine::Slider* Bar(const char* name, GameObject* parent, Vector2 position, Vector2 size, Color fill,
                    Look look) {
    const bool drawn = look == Look::Drawn;
    auto* back = Box(name, parent, position, size, Color(0.4f, 0.3f, 0.2f, 1),
                     drawn ? "UI/bar_back.png" : nullptr, Touch::PassesThrough);
    auto* bar =
        Box("Fill", back, {0, 0}, {0, 0}, fill, drawn ? "UI/bar_fill.png" : nullptr, Touch::PassesThrough);
    auto& fillRect = engine::RectTransform::Of(bar);
    // The fill starts with both anchors on the left edge and no width of its own, so how far it
    // reaches depends on the slider alone.
    fillRect.SetAnchors({0, 0}, {0, 1});
    fillRect.SetPivot({0, 0.5f});
    fillRect.SetSizeDelta({0, 0});
    auto* slider = back->AddComponent<engine::Slider>();
    slider->fillRect = &fillRect;
    slider->SetInteractable(false);
    return slider;
}

engine::ScrollRect* ScrollView(GameObject* view, Scroll way) {
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = way == Scroll::Across;
    scroll->vertical = way == Scroll::Down;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    // The view is its own viewport, so the area that masks and the area that scrolls are the same
    // rectangle.
    scroll->viewport = &engine::RectTransform::Of(view);
    return scroll;
}

// An empty caption still makes its text object unless the look forbids it. Panels rely on that:
// they build a buy button with "" and then fetch the child named "Caption" to write the price in.
engine::Text* ButtonCaption(GameObject* button, const std::string& caption, Vector2 size,
                            const ButtonLook& look) {
    if (caption.empty() && look.noEmptyCaption) return nullptr;
    // With the usual inset of 8 by 4, a 200 by 64 button gives its text a box of 192 by 60.
    const Vector2 box{size.x - look.inset.x, size.y - look.inset.y};
    if (look.smallest > 0)
        return FitCaption("Caption", button, {0, 0}, look.fontSize, caption, box, Color::white(),
                          look.smallest);
    return Caption("Caption", button, {0, 0}, look.fontSize, caption, box, Color::white());
}

} // namespace game::interfaceparts
