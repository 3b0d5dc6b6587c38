// Rectangles of the interface: anchor arithmetic, resolution against the parent and layout driving.
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiComponents.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/UiMath.h"

#include <algorithm>

namespace engine {

using ui::Get;
using ui::Set;

// Computes each rectangle from its parent's rectangle, the anchors, the pivot and sizeDelta, and
// keeps the Transform's local position in step. Resolve works up through the ancestors first, then
// ResolveWith stores the rectangle and the reference point that anchored positions are measured
// from. Setters resolve before a change to take in direct moves of the Transform, resolve again
// after it, and walk the children only if the rectangle changed. Layout controllers enter through
// DriveAxis and DriveSize, which remember the last values driven.
RectTransform& RectTransform::Of(GameObject* go) {
    if (auto* rt = ui::Find<RectTransform>(go)) return *rt;
    return *go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject()->parent();
    return ui::Find<RectTransform>(p);
}

// A disabled canvas is passed over, so the search goes on to the next one above.
Canvas* RectTransform::canvas() const {
    for (GameObject* go = gameObject(); go; go = go->parent()) {
        if (auto* c = ui::Find<Canvas>(go); c && c->enabled()) return c;
    }
    return nullptr;
}

Canvas* RectTransform::RootCanvasOnObject() const {
    auto* c = ui::Find<Canvas>(gameObject());
    if (c == nullptr || !c->enabled()) return nullptr;
    return c->isRootCanvas() ? c : nullptr;
}

// The reference is the pivot's place between the two anchor points. A parent from -50 with width
// 200 and anchors 0.25 and 0.75 gives 0 and 100, so pivot 0.5 lands on 50.
Vector2 RectTransform::Reference(const Rect& parent) const {
    const Vector2 size = parent.size();
    const Vector2 lo = parent.position() + ui::Mul(size, anchorMin_);
    const Vector2 hi = parent.position() + ui::Mul(size, anchorMax_);
    return {ui::Lerp(lo.x, hi.x, pivot_.x), ui::Lerp(lo.y, hi.y, pivot_.y)};
}

Rect RectTransform::ParentRectResolved() const {
    if (RectTransform* p = parentRect()) {
        p->Resolve();
        return p->rect_;
    }
    return {};
}

void RectTransform::Resolve() const {
    // A root canvas takes its place from the canvas itself, not from a parent rectangle.
    if (Canvas* root = RootCanvasOnObject()) {
        root->PlaceRoot(*this);
        return;
    }
    ResolveWith(ParentRectResolved());
}

void RectTransform::RectChanged() const {
    if (!Engine::HasCurrent()) return;
    if (auto* service = Engine::Current().FindService<CanvasUpdateService>()) service->OnRectChanged(*this);
}

void RectTransform::ResolveWith(const Rect& parent) const {
    // The anchors' span of the parent plus sizeDelta: width 200, anchors 0 to 1 and sizeDelta -20
    // give 180. With pivot 0.5 the rectangle then starts at -90.
    const Vector2 size = ui::Mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect resolved({-pivot_.x * size.x, -pivot_.y * size.y}, size);
    // The first placement is announced even when the result equals the default rectangle.
    if (!(resolved == rect_) || !placed_) {
        rect_ = resolved;
        RectChanged();
    }

    Transform& t = transform();
    const Vector2 ref = Reference(parent);
    const GameObject* parentGo = gameObject()->parent();
    Vector2 local = t.localPosition.XY();
    if (!placed_ || placedByCanvas_) {
        // The position the object was given before its rectangle existed is kept, and so is the place of
        // a canvas that stops being a root (it goes on covering the screen until moved).
    } else if (parentGo != lastParent_) {
        // Re-parented: a kept local position keeps the anchored one; a changed local position means the
        // world position was kept, and the anchored position follows from it.
        if (local == lastLocal_) local = ref + (lastLocal_ - lastReference_);
    } else {
        // Reading the current local position keeps direct moves, and only the shift of the
        // reference is added. Local 70 against reference 50 becomes 100 when the reference moves
        // to 80.
        local = ref + (local - lastReference_);
    }
    t.localPosition = {local.x, local.y, t.localPosition.z};
    // These record the state the next call compares with; they must match what was just written to
    // the Transform, or a re-parented object would be taken for a moved one.
    lastLocal_ = local;
    lastReference_ = ref;
    lastParent_ = parentGo;
    placed_ = true;
    placedByCanvas_ = false;
}

// Children's places depend on this rectangle, so a change reaches them at once instead of at the
// next canvas pass (code that reads a child's transform right after resizing its parent sees the truth).
void RectTransform::ResolveTree() const {
    Resolve();
    // Pairs of (object, its parent's rectangle when the parent has one).
    std::vector<std::pair<const GameObject*, const RectTransform*>> stack;
    for (const auto& child : gameObject()->children())
        stack.emplace_back(child.get(), this);
    // A parent is resolved before its children are pushed, so its stored rectangle is current and
    // the ancestors need not be walked again for each child.
    while (!stack.empty()) {
        const auto [go, parent] = stack.back();
        stack.pop_back();
        const auto* rt = ui::Find<RectTransform>(go);
        if (rt != nullptr) {
            if (parent == nullptr || rt->RootCanvasOnObject()) {
                rt->Resolve();
            } else {
                rt->ResolveWith(parent->rect_);
            }
        }
        for (const auto& child : go->children())
            stack.emplace_back(child.get(), rt);
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Resolve();
    return transform().localPosition.XY() - lastReference_;
}

// Resolving first makes lastReference_ current. Recording lastLocal_ lets a later re-parenting see
// the position as unchanged.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    Resolve();
    const Vector2 local = lastReference_ + value;
    Transform& t = transform();
    t.localPosition = {local.x, local.y, t.localPosition.z};
    lastLocal_ = local;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(anchorMin_, value);
}

// The anchored position is kept, so the object moves by however far its reference point moves.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Resolve();
    const Rect before = rect_;
    anchorMin_ = min;
    anchorMax_ = max;
    Resolve();
    if (!(rect_ == before)) ResolveTree();
}

// The rectangle is stored relative to the pivot: width 100 goes from -50..50 to 0..100 when the
// pivot goes from 0.5 to 0.
void RectTransform::SetPivot(Vector2 value) {
    Resolve();
    const Rect before = rect_;
    pivot_ = value;
    Resolve();
    if (!(rect_ == before)) ResolveTree();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Resolve();
    const Rect before = rect_;
    sizeDelta_ = value;
    Resolve();
    if (!(rect_ == before)) ResolveTree();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - ui::Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + ui::Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    const Vector2 oldSize = sizeDelta_;
    const Vector2 oldPos = anchoredPosition();
    SetSizeDelta(oldSize - offset);
    SetAnchoredPosition(oldPos + ui::Mul(offset, Vector2{1, 1} - pivot_));
}

// The mirror case: growth is shared by the pivot, so that offsetMin stays.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    const Vector2 oldSize = sizeDelta_;
    const Vector2 oldPos = anchoredPosition();
    SetSizeDelta(oldSize + offset);
    SetAnchoredPosition(oldPos + ui::Mul(offset, pivot_));
}

Rect RectTransform::rect() const {
    Resolve();
    return rect_;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Transform& t = transform();
    for (auto& c : corners)
        c = t.TransformPoint(c);
    return corners;
}

// Under rotation any corner can be the extreme one, so all four are compared. A square of side 100
// turned 45 degrees gives bounds about 141 wide.
Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    Vector2 lo = c[0].XY(), hi = c[0].XY();
    for (const auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    const Rect parent = ParentRectResolved();
    Vector2 delta = sizeDelta_;
    // Solves the size formula of ResolveWith for sizeDelta: size 150 in a parent of 200 with an
    // anchor span of 0.5 needs 50.
    Set(delta, a, size - Get(parent.size(), a) * (Get(anchorMax_, a) - Get(anchorMin_, a)));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Resolve();
    Vector2 lo = anchorMin_, hi = anchorMax_;
    // Both anchors sit on the chosen edge, so the span is zero and sizeDelta is the size itself.
    Set(lo, axis, anchor);
    Set(hi, axis, anchor);
    anchorMin_ = lo;
    anchorMax_ = hi;
    Vector2 delta = sizeDelta_;
    Set(delta, axis, size);
    const Rect before = rect_;
    sizeDelta_ = delta;
    Resolve();
    if (!(rect_ == before)) ResolveTree();
    Vector2 pos = anchoredPosition();
    const float p = Get(pivot_, axis);
    // The position is that of the pivot, measured inwards from the edge. Inset 10, size 100 and
    // pivot 0.5 give 60 from the left or bottom and -60 from the right or top.
    Set(pos, axis, fromEnd ? -inset - size * (1 - p) : inset + size * p);
    SetAnchoredPosition(pos);
}

void RectTransform::DriveAxis(const void* driver, uint64_t generation, int axis, float anchor,
                              float anchoredPos, float size) {
    Driven& d = driven_[axis];
    // Repeating the same request writes nothing, so a position changed since then stays. A new
    // generation forces the write.
    if (d.driver == driver && d.generation == generation && d.positioned && d.sized && d.anchor == anchor &&
        d.position == anchoredPos && d.size == size) {
        return;
    }
    d = {driver, generation, anchor, anchoredPos, size, true, true};
    Resolve();
    const Rect before = rect_;
    Vector2 lo = anchorMin_, hi = anchorMax_, delta = sizeDelta_;
    Set(lo, axis, anchor);
    Set(hi, axis, anchor);
    Set(delta, axis, size);
    anchorMin_ = lo;
    anchorMax_ = hi;
    sizeDelta_ = delta;
    Resolve();
    // Read after the second Resolve, when lastReference_ belongs to the new anchors. The other
    // axis keeps its anchored position.
    Vector2 pos = transform().localPosition.XY() - lastReference_;
    Set(pos, axis, anchoredPos);
    SetAnchoredPosition(pos);
    if (!(rect_ == before)) ResolveTree();
}

void RectTransform::DriveSize(const void* driver, uint64_t generation, int axis, float size) {
    Driven& d = driven_[axis];
    if (d.driver == driver && d.generation == generation && d.sized && d.size == size) return;
    d.driver = driver;
    d.generation = generation;
    d.size = size;
    d.sized = true;
    // Only the size is driven now, so a later DriveAxis cannot match this record and will write
    // its position again.
    d.positioned = false;
    SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
}

} // namespace engine
