// The root of a tree of interface objects: how it maps to the screen, its draw order and scale.
#pragma once

#include "engine/base/Watched.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <string>

namespace engine {

class Camera;
class GameObject;
class RectTransform;

// The screen modes lay the canvas over the whole screen in pixels (world units of the interface are
// screen pixels, origin at the lower-left corner); camera canvases draw and take touches behind the
// overlay ones. A world canvas stands in the 2D world like a sprite: its rectangle is its own size
// (sizeDelta) placed by its transform in world units, the world's cameras draw it among the world's
// pieces by its sorting layer and order (inside the sorting groups above it), and it takes touches
// behind every screen canvas and in front of the touch shapes that sort behind it.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component, private WatchedOwner {
public:
    // These three decide the draw order: a change rebuilds it.
    Watched<RenderMode> renderMode{this, RenderMode::ScreenSpaceOverlay};
    // Higher draws in front and takes touches first. A nested canvas uses its own only with overrideSorting.
    Watched<int> sortingOrder{this, 0};
    Watched<bool> overrideSorting{this, false};
    // The scale used when no enabled canvas scaler sits on the same object (screen modes only).
    float scaleFactor = 1;
    // World canvases: the sorting layer they draw in (by name, see SortingLayers; the order is
    // `sortingOrder`), and the camera that turns touches into world points (none: the main camera).
    std::string sortingLayerName = "Default";
    WeakRef<Camera> worldCamera;

    bool isWorldSpace() const { return renderMode.get() == RenderMode::WorldSpace; }
    // The camera a world canvas takes touches through: `worldCamera`, else the main camera.
    Camera* eventCamera() const;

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
