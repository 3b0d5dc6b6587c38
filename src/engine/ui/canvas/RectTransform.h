// A scene object's rectangle in the interface: anchors in the parent's rectangle, pivot, position and size.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>

namespace engine {

class Canvas;
class GameObject;

// The object's Transform stays the one truth for its local position (tweens and code may move it
// directly); the anchored position is read from it against the anchor reference point, and when the
// parent's rectangle changes the local position follows so that the anchored position is kept.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The rectangle of `go`, added when missing: every interface component lives on one.
    static RectTransform& Of(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    // Stretches to the parent's rectangle with the given insets (all zero: fills it).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The resolved rectangle in this object's own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Bounds of the world corners (screen pixels for screen-space canvases).
    Rect WorldRect() const;

    // Changes the size along one axis and leaves the anchors where they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    RectTransform* parentRect() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;

    // Brings the local position and the rectangle in line with the parent's rectangle (ancestors first).
    void Resolve() const;
    // Resolves this object and everything below it in one walk.
    void ResolveTree() const;

    // For layout controllers. The write happens only when the result differs from the one the same
    // controller made last (or `generation` changed), so a child moved by a tween keeps its place until
    // the layout itself changes.
    void DriveAxis(const void* driver, uint64_t generation, int axis, float anchor, float anchoredPosition,
                   float size);
    void DriveSize(const void* driver, uint64_t generation, int axis, float size);

private:
    friend class Canvas;
    void ResolveWith(const Rect& parentRect) const;
    // Tells the canvas pass: the layouts this rectangle feeds and its screen area are read again.
    void RectChanged() const;
    Vector2 Reference(const Rect& parentRect) const;
    Canvas* RootCanvasOnObject() const;
    Rect ParentRectResolved() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};

    mutable Rect rect_{-50, -50, 100, 100};
    mutable Vector2 lastReference_{};
    mutable Vector2 lastLocal_{};
    mutable const GameObject* lastParent_ = nullptr;
    mutable bool placed_ = false;
    mutable bool placedByCanvas_ = false; // last placed as a root canvas, not against a parent

    struct Driven {
        const void* driver = nullptr;
        uint64_t generation = 0;
        float anchor = 0, position = 0, size = 0;
        bool positioned = false;
        bool sized = false;
    };
    Driven driven_[2];
};

} // namespace engine
