// A fresh engine with a screen-sized overlay canvas and helpers that build interface pieces on it.
#pragma once

#include "engine/input/InputSimulator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "support/EngineFixture.h"

#include <string>

namespace uitest {

using namespace engine;

// Gives each interface test an 800 x 600 screen and builders that stack on one another: a button
// is made on an image, an image on a rectangle, and a rectangle under the parent the test passes
// in. The builders hand back the new piece, so a test can go on adjusting it or add more
// components to its object. After building, a test runs frames or calls Tap, and only then reads
// positions, sizes or click counts.
class UiFixture : public testsupport::EngineFixture {
protected:
    UiFixture() { Screen::SetSize(800, 600); }
    // The screen size is static and would carry over into later tests, so the 540 x 960 size is
    // put back here.
    ~UiFixture() override { Screen::SetSize(540, 960); }

    static GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0,
                                  RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        auto* go = GameObject::Create(name);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        canvas->renderMode = mode;
        go->AddComponent<GraphicRaycaster>();
        return go;
    }

    // A rectangle centred on its anchor point, which is the parent's centre.
    static RectTransform& MakeRect(const std::string& name, GameObject* parent, Vector2 position,
                                   Vector2 size) {
        auto* go = GameObject::Create(name, parent);
        auto& rt = RectTransform::Of(go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }

    static Image* MakeImage(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
        auto& rt = MakeRect(name, parent, position, size);
        return rt.gameObject()->AddComponent<Image>();
    }

    static Button* MakeButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                              int* clicks) {
        auto* image = MakeImage(name, parent, position, size);
        auto* button = image->gameObject()->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must outlive any click that can still
        // arrive. With a null pointer the button gets no listener at all.
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // Screen point of a canvas-local point on the 800 x 600 screen at scale 1.
    static Vector2 ScreenPoint(Vector2 canvasLocal) { return canvasLocal + Vector2{400, 300}; }

    // Runs two frames after the simulated tap, so a test can check its effects as soon as this
    // returns.
    void Tap(Vector2 screenPoint) {
        InputSimulator::Tap(screenPoint);
        Frames(2);
    }
};

} // namespace uitest
