// Notices for components on a shape's object (and on its body's object): trigger contacts and the
// pointer over the shape.
#pragma once

namespace engine {

class Collider2D;

// Enter when two shapes start to overlap (one of them a trigger, one of them on a body), exit when they
// stop, or when either is disabled or destroyed. Evaluated once per frame after LateUpdate.
class TriggerListener2D {
public:
    virtual ~TriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

// The primary pointer against the front-most shape under it, delivered during input each frame:
// enter / exit when that shape changes (while dragging too), over every frame it stays; down when the
// pointer goes down on it; drag every later frame the pointer stays down (wherever it is); up when
// released, and up-as-button when released over the shape it went down on (not when the touch was
// cancelled).
class ShapePointerListener {
public:
    virtual ~ShapePointerListener() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

} // namespace engine
