// Small builders shared by the scene builders: interface objects, full-screen panels, labels, canvases.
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

// Drawing order of the overlay canvases: the island's interface, its curtain, the loading overlay, the
// clock's prompt above everything.
inline constexpr int CURTAIN_ORDER = 500;
inline constexpr int LOADING_ORDER = 900;
inline constexpr int CLOCK_PROMPT_ORDER = 1000;

} // namespace game::sceneparts
