// Canvases: root detection, sort order, scale and the placement of a root canvas over the screen.
#include "engine/ui/canvas/Canvas.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/UiComponents.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"

namespace engine {

// Walks up the parent chain to settle which canvas is the root and which one lends its sort order,
// and lays a screen canvas's rectangle over the screen. Disabled canvases are passed over on these
// walks, so they neither end a chain nor count as a root. PlaceRoot writes the rectangle and the
// transform and keeps its inputs in placed_; PlacementChanged compares the same inputs later, so
// the two must fill Placement alike. Enabling registers the canvas with the update service and
// disabling takes it out.
bool Canvas::isRootCanvas() const {
    for (GameObject* go = gameObject()->parent(); go; go = go->parent()) {
        if (auto* c = ui::Find<Canvas>(go); c && c->enabled()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (GameObject* go = gameObject()->parent(); go; go = go->parent()) {
        if (auto* c = ui::Find<Canvas>(go); c && c->enabled()) found = c;
    }
    return found;
}

// Climbs one canvas at a time until one overrides or none is left above. With A (order 5) over B
// (overriding, order 9) over C, C stops at B and draws with 9.
const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (c->overrideSorting == false) {
        const Canvas* above = nullptr;
        for (GameObject* go = c->gameObject()->parent(); go && !above; go = go->parent()) {
            if (auto* p = ui::Find<Canvas>(go); p && p->enabled()) above = p;
        }
        if (above == nullptr) break;
        c = above;
    }
    return c;
}

float Canvas::ResolvedScaleFactor() const {
    if (auto* scaler = ui::Find<CanvasScaler>(gameObject()); scaler && scaler->enabled()) {
        return scaler->ScaleFactorFor(
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    }
    // A factor of zero or less becomes 1, because PlaceRoot divides the screen size by the result.
    return scaleFactor > 0 ? scaleFactor : 1.0f;
}

Camera* Canvas::eventCamera() const {
    if (Camera* own = worldCamera.Get(); own != nullptr && own->isActiveAndEnabled()) return own;
    return Camera::main();
}

bool Canvas::PlacementChanged() const {
    const auto* rt = ui::Find<RectTransform>(gameObject());
    // A world canvas follows its own transform, whose moves the canvas pass hears of: only a rectangle
    // never placed, or last placed over the screen, is out of date.
    if (isWorldSpace()) return rt == nullptr || !rt->placed_ || rt->placedByCanvas_;
    if (rt == nullptr || !rt->placed_ || !rt->placedByCanvas_) return true;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Transform& t = transform();
    return !(Placement{w, h, ResolvedScaleFactor(), gameObject()->parent(), t.localPosition, t.localScale} ==
             placed_);
}

void Canvas::OnWatchedChanged() {
    CanvasUpdateService::InvalidateOrderOf();
}

void Canvas::PlaceRoot(const RectTransform& rt) const {
    if (isWorldSpace()) {
        // Its own size around its pivot, where its transform puts it; no parent rectangle anchors it.
        rt.ResolveWith(Rect{});
        return;
    }
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float s = ResolvedScaleFactor();
    // A 1920 by 1080 screen at scale 2 gives a rectangle of 960 by 540 units.
    const Vector2 size{w / s, h / s};
    auto& r = const_cast<RectTransform&>(rt);
    Transform& t = transform();
    // Every rectangle below asks its root first, so an unchanged placement is answered from the last one.
    const Placement now{w, h, s, gameObject()->parent(), t.localPosition, t.localScale};
    if (r.placed_ && r.placedByCanvas_ && now == placed_) return;
    const Rect before = r.rect_;
    r.anchorMin_ = {0, 0};
    r.anchorMax_ = {0, 0};
    r.pivot_ = {0.5f, 0.5f};
    r.sizeDelta_ = size;
    r.rect_ = Rect({-size.x / 2, -size.y / 2}, size);

    const Transform* parent = t.parent();
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
    // Divides the parent's scale out so that the canvas ends at world scale s: under a parent
    // scaled by 4, s = 2 gives 0.5. A parent axis of zero takes s itself, which avoids the
    // division.
    t.localScale = {parentScale.x != 0 ? s / parentScale.x : s, parentScale.y != 0 ? s / parentScale.y : s,
                    t.localScale.z};
    // The pivot is the centre, so putting it at mid-screen brings the lower-left corner to the
    // origin.
    t.SetPosition({w / 2, h / 2, t.position().z});
    r.lastLocal_ = t.localPosition.XY();
    r.lastReference_ = r.lastLocal_;
    r.lastParent_ = gameObject()->parent();
    r.placed_ = true;
    r.placedByCanvas_ = true;
    // Built anew instead of storing `now`, since the position and scale were written above; with
    // the old values the next call would find a difference and place the canvas again.
    placed_ = {w, h, s, gameObject()->parent(), t.localPosition, t.localScale};
    if (!(r.rect_ == before)) r.RectChanged();
}

void Canvas::ForceUpdateCanvases() {
    CanvasUpdateService::Current().Update();
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
    CanvasUpdateService::Current().Register(this);
}

void Canvas::OnDisable() {
    // When no service is found there is no list to leave.
    if (auto* service = Engine::Current().FindService<CanvasUpdateService>()) service->Unregister(this);
}

} // namespace engine
