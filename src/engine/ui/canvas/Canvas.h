// The root of a tree of interface objects: how it maps to the screen, its draw order and scale.
#pragma once

#include "engine/base/Watched.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class RectTransform;

// Both modes lay the canvas over the whole screen in pixels (world units of the interface are screen
// pixels, origin at the lower-left corner); camera canvases draw and take touches behind the overlay ones.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas final : public Component, private WatchedOwner {
public:
    // These three decide the draw order: a change rebuilds it.
    Watched<RenderMode> renderMode{this, RenderMode::ScreenSpaceOverlay};
    // Higher draws in front and takes touches first. A nested canvas uses its own only with overrideSorting.
    Watched<int> sortingOrder{this, 0};
    Watched<bool> overrideSorting{this, false};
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
    // Whether this root canvas's rectangle no longer matches the screen, its scale or its transform (the
    // canvas pass then resolves its branch).
    bool PlacementChanged() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    void PlaceRoot(const RectTransform& rt) const;
    void OnWatchedChanged() override;

    struct Placement {
        float width = 0, height = 0, scale = 0;
        const GameObject* parent = nullptr;
        Vector3 localPosition, localScale;
        bool operator==(const Placement&) const = default;
    };
    mutable Placement placed_;
};

} // namespace engine
