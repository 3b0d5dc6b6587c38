// The small builders the interface templates are put together from: canvases on the reference screen,
// boxes with an optional drawn style, captions, buttons that reach their owner through a weak reference,
// and bars that fill from the left; with the colours the panels share.
#pragma once

#include "content/scenes/SceneParts.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/widgets/Button.h"

#include <functional>
#include <string>
#include <utility>

namespace engine {
class ScrollRect;
class Slider;
class Text;
} // namespace engine

namespace game::interfaceparts {

// The panels' palette: the frame's face and edge, the ink of its texts, the cells of its lists, and the
// colours of the buttons that have drawn styles.
inline constexpr engine::Color kFrame{0.96f, 0.91f, 0.78f, 1};
inline constexpr engine::Color kFrameEdge{0.55f, 0.36f, 0.2f, 1};
inline constexpr engine::Color kInk{0.25f, 0.16f, 0.08f, 1};
inline constexpr engine::Color kCell{0.87f, 0.8f, 0.64f, 1};
inline constexpr engine::Color kGreen{0.3f, 0.65f, 0.3f, 1};
inline constexpr engine::Color kRed{0.85f, 0.3f, 0.25f, 1};
inline constexpr engine::Color kBlue{0.3f, 0.5f, 0.8f, 1};

// The island's interface canvases are laid out on this reference screen.
inline constexpr engine::Vector2 REFERENCE_SCREEN{540, 960};

// An overlay canvas laid out on REFERENCE_SCREEN: its scaler fits the reference to the real screen by the
// match the screen's shape asks for, never cutting it off, and it follows the screen's changes.
engine::GameObject* ReferenceCanvas(const char* name, int sortingOrder);

// Whether a box takes the touches that land on it or lets them through to what lies below.
enum class Touch { Takes, PassesThrough };

// Drawn: the piece shows its picture when the picture is there (keeping its colour otherwise); plain: its
// colour only.
enum class Look { Drawn, Plain };

// Shows a drawn style on a box's image, sliced when the picture has borders; false (the box keeps its
// colour) when there is no address or the picture is not there.
bool Style(engine::GameObject* box, const char* address);

// A coloured box `size` across, centred at `position` from its parent's centre, in the style at `style`
// when it is drawn.
engine::GameObject* Box(const char* name, engine::GameObject* parent, engine::Vector2 position,
                        engine::Vector2 size, engine::Color colour, const char* style = nullptr,
                        Touch touch = Touch::Takes);
engine::GameObject* Box(const char* name, engine::GameObject* parent, engine::Vector2 position,
                        engine::Vector2 size, engine::Color colour, Touch touch);
// The same box, answering its image.
engine::Image* BoxImage(const char* name, engine::GameObject* parent, engine::Vector2 position,
                        engine::Vector2 size, engine::Color colour, Touch touch = Touch::Takes);

// Pins `go` to one point of its parent, both its anchors at `anchor` (0..1 across the parent); its size and
// its position, now from that point, stay as they were.
engine::GameObject* Anchor(engine::GameObject* go, engine::Vector2 anchor);

// The drawn style of a button of that colour: green, red and brown have their own, every other is blue.
const char* ButtonStyle(engine::Color colour);

// A centred text of `size` in a `box`, taking no touches.
engine::Text* Caption(const char* name, engine::GameObject* parent, engine::Vector2 position, int size,
                      const std::string& text, engine::Vector2 box = {440, 60}, engine::Color colour = kInk);
// The same text shrinking to fit its box, from `size` down to `smallest`.
engine::Text* FitCaption(const char* name, engine::GameObject* parent, engine::Vector2 position, int size,
                         const std::string& text, engine::Vector2 box, engine::Color colour = kInk,
                         int smallest = 10);

// A bar that fills from the left as its slider's value grows; neither it nor its fill takes touches, and
// the player cannot drag it.
engine::Slider* Bar(const char* name, engine::GameObject* parent, engine::Vector2 position,
                    engine::Vector2 size, engine::Color fill, Look look = Look::Drawn);

// The way a scroll view moves.
enum class Scroll { Across, Down };

// Makes `view` a scroll view over its own rectangle that moves one way and stops at its content's ends;
// what lies outside the rectangle is masked. Its content is the caller's to add.
engine::ScrollRect* ScrollView(engine::GameObject* view, Scroll way);

// How a panel's buttons look: their picture, and the white caption over them. Made by DrawnButtons or
// PlainButtons and changed from there, e.g. PlainButtons(20, 0).CaptionOverAll().NoEmptyCaption().
struct ButtonLook {
    Look look;             // drawn: the ButtonStyle of the button's colour
    int fontSize;          // the caption's size
    int smallest;          // the caption shrinks to fit down to this size; 0: it keeps its size
    engine::Vector2 inset; // the caption's box is the button's less this
    bool noEmptyCaption;   // an empty caption makes no text under the button
    bool tintsImage;       // the button's press and hover tint its image

    // The caption's box is the whole button.
    constexpr ButtonLook CaptionOverAll() const {
        ButtonLook look = *this;
        look.inset = {0, 0};
        return look;
    }
    // A button with an empty caption has no text under it.
    constexpr ButtonLook NoEmptyCaption() const {
        ButtonLook look = *this;
        look.noEmptyCaption = true;
        return look;
    }
    // The button's press and hover tint its image.
    constexpr ButtonLook TintsImage() const {
        ButtonLook look = *this;
        look.tintsImage = true;
        return look;
    }
};

// Buttons of the given look with captions of `fontSize` that shrink to `smallest` (0: never), over the
// whole of the button but a small margin.
constexpr ButtonLook Buttons(Look look, int fontSize, int smallest) {
    return {.look = look,
            .fontSize = fontSize,
            .smallest = smallest,
            .inset = {8, 4},
            .noEmptyCaption = false,
            .tintsImage = false};
}
constexpr ButtonLook DrawnButtons(int fontSize, int smallest) {
    return Buttons(Look::Drawn, fontSize, smallest);
}
constexpr ButtonLook PlainButtons(int fontSize, int smallest) {
    return Buttons(Look::Plain, fontSize, smallest);
}

// The popups' buttons unless a panel says otherwise.
inline constexpr ButtonLook kDrawnButton = DrawnButtons(24, 12);

// Makes `go` a button whose taps reach `owner` through a weak reference: a tap after the owner went does
// nothing, and the listener ends with the owner.
template <class T> engine::Button* Tap(engine::GameObject* go, T* owner, std::function<void(T&)> onClick) {
    auto* button = go->AddComponent<engine::Button>();
    engine::WeakRef<T> weak(owner);
    button->onClick.AddListener(
        [weak, onClick = std::move(onClick)] {
            if (T* target = weak.Get()) onClick(*target);
        },
        owner->Lifetime());
    return button;
}

// The white caption of a button of `size`, as `look` has it.
engine::Text* ButtonCaption(engine::GameObject* button, const std::string& caption, engine::Vector2 size,
                            const ButtonLook& look);

// A box of `colour` that answers taps as Tap does, with its caption.
template <class T>
engine::GameObject* Button(const char* name, const std::string& caption, engine::GameObject* parent,
                           engine::Vector2 position, engine::Vector2 size, engine::Color colour, T* owner,
                           std::function<void(T&)> onClick, const ButtonLook& look = kDrawnButton) {
    auto* go =
        Box(name, parent, position, size, colour, look.look == Look::Drawn ? ButtonStyle(colour) : nullptr);
    auto* button = Tap(go, owner, std::move(onClick));
    if (look.tintsImage) button->targetGraphic = go->GetComponent<engine::Image>();
    ButtonCaption(go, caption, size, look);
    return go;
}

} // namespace game::interfaceparts
