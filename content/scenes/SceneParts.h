// Small builders shared by the scene builders: interface objects, full-screen panels, labels, canvases. The
// interface templates build their boxes, captions, buttons and bars from content/ui/InterfaceParts.h.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"

namespace game::sceneparts {

inline engine::GameObject* UiObject(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(go);
    return go;
}

// Stretched over the whole of its parent.
inline engine::GameObject* FullScreen(const char* name, engine::GameObject* parent) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    return go;
}

inline engine::Image* Panel(const char* name, engine::GameObject* parent, engine::Color colour) {
    auto* image = FullScreen(name, parent)->AddComponent<engine::Image>();
    image->color = colour;
    return image;
}

inline engine::Text* Label(const char* name, engine::GameObject* parent, engine::Vector2 position, int size,
                           engine::Vector2 box = {440, 80}) {
    auto* go = UiObject(name, parent);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta(box);
    rt.SetAnchoredPosition(position);
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    return text;
}

inline engine::GameObject* OverlayCanvas(const char* name, engine::GameObject* parent, int sortingOrder) {
    auto* go = UiObject(name, parent);
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<engine::CanvasScaler>();
    go->AddComponent<engine::GraphicRaycaster>();
    return go;
}

// World canvases over map objects: one world unit holds WORLD_TEXT_UNITS canvas units, so the texts over
// the objects keep the interface's pixel-like sizes; they draw in the map's layer in front of every part
// of the object they stand on, inside its sorting group, and so sort with it among its neighbours.
inline constexpr float WORLD_TEXT_UNITS = 100;
inline constexpr int WORLD_CANVAS_ORDER = 500;

// Makes `go` a world canvas `size` of its own units across.
inline engine::Canvas* WorldCanvas(engine::GameObject* go, engine::Vector2 size = {1, 1}) {
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->sortingLayerName = "Midground";
    canvas->sortingOrder = WORLD_CANVAS_ORDER;
    go->AddComponent<engine::GraphicRaycaster>();
    engine::RectTransform::Of(go).SetSizeDelta(size);
    return canvas;
}

// A text over a map object, centred at `at` in its parent's units: `size` canvas units high in a `box`,
// WORLD_TEXT_UNITS of them to the world unit whatever the parent's scale. With no canvas above it, it is
// a world canvas of its own. It takes no touches: the object's buttons below it do.
inline engine::Text* WorldText(const char* name, engine::GameObject* parent, engine::Vector2 at, int size,
                               engine::Vector2 box, engine::Color ink) {
    auto* go = UiObject(name, parent);
    if (parent->GetComponentInParent<engine::Canvas>(true) == nullptr) WorldCanvas(go, box);
    auto& rt = engine::RectTransform::Of(go);
    rt.SetSizeDelta(box);
    rt.SetAnchoredPosition(at);
    const engine::Vector3 above = parent->transform().lossyScale();
    const float sx = above.x != 0 ? above.x : 1, sy = above.y != 0 ? above.y : 1;
    go->transform().localScale = {1 / (WORLD_TEXT_UNITS * sx), 1 / (WORLD_TEXT_UNITS * sy), 1};
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = size;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = ink;
    text->raycastTarget = false;
    return text;
}

// Drawing order of the overlay canvases: the island's interface, its curtain, the loading overlay, the
// clock's prompt above everything.
inline constexpr int CURTAIN_ORDER = 500;
inline constexpr int LOADING_ORDER = 900;
inline constexpr int CLOCK_PROMPT_ORDER = 1000;

} // namespace game::sceneparts
