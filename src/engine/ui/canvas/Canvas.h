// The root of a tree of interface objects: how it maps to the screen, its draw order and scale.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class RectTransform;

// Both modes lay the canvas over the whole screen in pixels (world units of the interface are screen
// pixels, origin at the lower-left corner); camera canvases draw and take touches behind the overlay ones.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher draws in front and takes touches first. A nested canvas uses its own only with overrideSorting.
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The scale used when no enabled canvas scaler sits on the same object.
    float scaleFactor = 1;

    bool isRootCanvas() const;
    // The canvas at the top of this one's chain of canvases.
    Canvas* rootCanvas();
    // The canvas whose sort order this one draws with (itself when root or overriding).
    const Canvas* sortingCanvas() const;
    int effectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }
    // From the canvas scaler when present, else `scaleFactor`; always positive.
    float ResolvedScaleFactor() const;

    // Lays out and resolves every canvas now (the main loop does it before touches and after LateUpdate).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    void PlaceRoot(const RectTransform& rt) const;

    struct Placement {
        float width = 0, height = 0, scale = 0;
        const GameObject* parent = nullptr;
        Vector3 localPosition, localScale;
        bool operator==(const Placement&) const = default;
    };
    mutable Placement placed_;
};

} // namespace engine
