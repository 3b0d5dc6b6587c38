// The canvases' kept lists: built once per change of shape, their screen areas refreshed where marked.
#include "engine/ui/canvas/CanvasIndex.h"
#include "engine/ui/canvas/UiComponents.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Physics2D.h"
#include "engine/world2d/SortKey.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace engine {

namespace {

// Position of an object in the scene tree: scene order, then sibling indices from the root down.
std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    // Gathered from the object upwards and reversed at the end: child 1 of root object 2 in scene
    // 0 gives {0, 2, 1}. Compared element by element, a parent sorts before its children.
    for (const GameObject* p = go; p; p = p->parent())
        path.push_back(const_cast<GameObject*>(p)->GetSiblingIndex());
    int sceneIndex = 0;
    const auto scenes = Engine::Current().loadedScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i] == go->scene()) sceneIndex = static_cast<int>(i);
    }
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

void CanvasIndex::Box::Add(const Box& o) {
    // A box with x0 > x1 is empty. Adding one changes nothing, and an empty box takes over the
    // other whole, so its own bounds never leak into the union.
    if (o.x0 > o.x1) return;
    if (x0 > x1) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

// The screen box of a rectangle placed by a pose, a little larger than exact: the pose is composed in
// doubles while a graphic's own test runs through the transforms in floats, and a point on an edge must
// not be skipped here and hit there.
CanvasIndex::Box CanvasIndex::BoxOf(const WorldPose& pose, const Rect& r) {
    const Vector2 corners[4] = {pose.Apply({r.xMin(), r.yMin()}), pose.Apply({r.xMin(), r.yMax()}),
                                pose.Apply({r.xMax(), r.yMax()}), pose.Apply({r.xMax(), r.yMin()})};
    Box box;
    box.x0 = box.x1 = corners[0].x;
    box.y0 = box.y1 = corners[0].y;
    // A pose may turn or mirror the rectangle, so any corner can be the outermost one and all four
    // are compared.
    for (const Vector2& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
            // Not a number somewhere: never skip on it; the graphic's own test decides.
            constexpr float inf = std::numeric_limits<float>::infinity();
            box.x0 = box.y0 = -inf;
            box.x1 = box.y1 = inf;
            return box;
        }
        box.x0 = std::min(box.x0, c.x);
        box.y0 = std::min(box.y0, c.y);
        box.x1 = std::max(box.x1, c.x);
        box.y1 = std::max(box.y1, c.y);
    }
    // The margin grows with the coordinates because float precision falls with them: at a largest
    // coordinate of 1000 it is 0.01 + 0.01 = 0.02.
    const float slack = 0.01f + 1e-5f * std::max({std::fabs(box.x0), std::fabs(box.x1), std::fabs(box.y0),
                                                  std::fabs(box.y1)});
    box.x0 -= slack;
    box.y0 -= slack;
    box.x1 += slack;
    box.y1 += slack;
    return box;
}

// Orders the roots by their place in the scene, flattens each into a tree of nodes, then sorts the
// collected graphics and hands each target its drawIndex. Does nothing while the lists are still
// built. The nodes, targets and graphics hold raw pointers, so the lists stand only as long as the
// objects in them.
void CanvasIndex::EnsureBuilt(const std::vector<Canvas*>& roots) {
    if (built_) return;
    trees_.clear();
    places_.clear();
    drawOrder_.clear();
    worldCanvases_.clear();
    roots_.clear();
    std::vector<std::pair<std::vector<int>, Canvas*>> ordered;
    for (Canvas* c : roots)
        ordered.emplace_back(HierarchyPath(c->gameObject()), c);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Graphics in hierarchy order, each with its tree and its place among the tree's targets.
    std::vector<std::pair<DrawnGraphic, std::pair<int, int>>> drawn;
    for (const auto& [path, canvas] : ordered) {
        roots_.push_back(canvas);
        // The list may move its elements as it grows, so the collected graphics remember tree and
        // target by number, not by pointer.
        trees_.emplace_back();
        Tree& tree = trees_.back();
        tree.canvas = canvas;
        tree.nested = canvas->gameObject()->parent() != nullptr;
        parents_.clear();
        if (canvas->isWorldSpace()) {
            // A piece of the world of its own: its graphics keep their order among themselves only.
            std::vector<std::pair<DrawnGraphic, std::pair<int, int>>> own;
            Build(tree, canvas->gameObject(), nullptr, nullptr, false, own);
            std::stable_sort(own.begin(), own.end(), [](const auto& a, const auto& b) {
                return a.first.sortingOrder < b.first.sortingOrder;
            });
            tree.world = static_cast<int>(worldCanvases_.size());
            WorldCanvasPiece piece;
            piece.canvas = canvas;
            piece.graphics.reserve(own.size());
            for (std::size_t i = 0; i < own.size(); ++i) {
                piece.graphics.push_back(own[i].first);
                // For a world canvas drawIndex counts within its own piece, not within drawOrder_.
                // RaycastWorld looks the graphic up the same way.
                tree.targets[static_cast<std::size_t>(own[i].second.second)].drawIndex = static_cast<int>(i);
            }
            worldCanvases_.push_back(std::move(piece));
        } else {
            Build(tree, canvas->gameObject(), nullptr, nullptr,
                  canvas->renderMode == RenderMode::ScreenSpaceOverlay, drawn);
        }
        // Which branches hold canvas groups: children come after their parent, so one pass from the end.
        for (int i = static_cast<int>(tree.nodes.size()) - 1; i >= 0; --i) {
            Node& n = tree.nodes[static_cast<std::size_t>(i)];
            // Stepping to a child's `end` lands on its next sibling. Deeper nodes need no visit,
            // as the child's own groupsBelow was settled earlier in this backward pass.
            for (int c = i + 1; c < n.end; c = tree.nodes[static_cast<std::size_t>(c)].end) {
                const Node& child = tree.nodes[static_cast<std::size_t>(c)];
                n.groupsBelow = n.groupsBelow || !child.groups.empty() || child.groupsBelow;
            }
        }
    }
    // Camera canvases behind overlay ones, then by sort order; hierarchy order within (the sort is stable).
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
        if (a.first.overlay != b.first.overlay) return !a.first.overlay;
        return a.first.sortingOrder < b.first.sortingOrder;
    });
    drawOrder_.reserve(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        drawOrder_.push_back(drawn[i].first);
        const auto [tree, target] = drawn[i].second;
        trees_[static_cast<std::size_t>(tree)].targets[static_cast<std::size_t>(target)].drawIndex =
            static_cast<int>(i);
    }
    built_ = true;
    // The new nodes have no poses or boxes yet, so the next Refresh must not return early.
    stale_ = true;
}

// Adds the object and its active descendants depth first, parent before children, so a branch is
// the run of nodes from its index up to `end`. A root with children A and B, where A has one
// child, gives nodes 0 to 3 with ends 4, 3, 3 and 4. An inactive or dying object, or one with a
// disabled canvas, leaves out its whole branch.
void CanvasIndex::Build(Tree& tree, GameObject* go, const Canvas* sorting, GraphicRaycaster* raycaster,
                        bool overlay, std::vector<std::pair<DrawnGraphic, std::pair<int, int>>>& drawn) {
    if (go->IsMarkedForDestroy() || !go->activeInHierarchy()) return;
    if (auto* canvas = ui::Find<Canvas>(go)) {
        if (!canvas->enabled()) return;
        // The tree's root canvas always takes this, as nothing was handed down to it; a nested
        // canvas without overrideSorting goes on with the order from above.
        if (sorting == nullptr || canvas->overrideSorting) sorting = canvas;
        // A disabled raycaster leaves the graphics below with none, while a canvas that has no
        // raycaster component keeps the one from above.
        if (auto* r = ui::Find<GraphicRaycaster>(go)) raycaster = r->enabled() ? r : nullptr;
    }
    // `tree` must be an element of trees_, as its number is taken from its address.
    const int treeIndex = static_cast<int>(&tree - trees_.data());
    const int index = static_cast<int>(tree.nodes.size());
    tree.nodes.emplace_back();
    {
        // This reference must not outlive the block: the recursion below appends nodes and may
        // move them all. That is why `end` is set through the index afterwards.
        Node& n = tree.nodes.back();
        n.object = go;
        n.parent = parents_.empty() ? -1 : parents_.back();
        n.rect = ui::Find<RectTransform>(go);
        n.mask = ui::Find<RectMask2D>(go);
        n.firstTarget = static_cast<int>(tree.targets.size());
        for (const auto& c : go->components()) {
            if (c->IsMarkedForDestroy()) continue;
            const Component& component = *c;
            if (typeid(component) == typeid(CanvasGroup)) {
                // Kept even when disabled, since CollectHits asks each group for its state at
                // every touch.
                n.groups.push_back(static_cast<const CanvasGroup*>(c.get()));
                continue;
            }
            if (!c->enabled()) continue;
            if (auto* g = ui::As<Graphic>(c.get())) {
                drawn.push_back({{g, raycaster, sorting, sorting->sortingOrder, overlay},
                                 {treeIndex, static_cast<int>(tree.targets.size())}});
                tree.targets.push_back({g, raycaster, -1});
            }
        }
        n.targetCount = static_cast<int>(tree.targets.size()) - n.firstTarget;
    }
    places_[go] = {treeIndex, index};
    parents_.push_back(index);
    for (const auto& child : go->children())
        Build(tree, child.get(), sorting, raycaster, overlay, drawn);
    parents_.pop_back();
    tree.nodes[static_cast<std::size_t>(index)].end = static_cast<int>(tree.nodes.size());
}

const CanvasIndex::Place* CanvasIndex::Find(const GameObject* object) const {
    const auto it = places_.find(object);
    return it == places_.end() ? nullptr : &it->second;
}

// Also true for an object without a node of its own, such as an inactive one, as long as something
// above it has one.
bool CanvasIndex::Covers(const GameObject& object) const {
    for (const GameObject* p = &object; p != nullptr; p = p->parent()) {
        if (places_.contains(p)) return true;
    }
    return false;
}

// Marks the node for recomputing and its ancestors only as lying on the way to it, so Refresh can
// walk straight down to the change and leave other branches alone.
void CanvasIndex::MarkStale(const Place& place) {
    Tree& tree = trees_[static_cast<std::size_t>(place.tree)];
    Node& n = tree.nodes[static_cast<std::size_t>(place.node)];
    n.stale = true;
    // Up to the root, stopping where an earlier mark already passed.
    for (int p = n.parent; p >= 0;) {
        Node& up = tree.nodes[static_cast<std::size_t>(p)];
        // A marked ancestor means that the ones above it are marked too, so many changes in one
        // branch cost one climb to the root.
        if (up.staleBelow) break;
        up.staleBelow = true;
        p = up.parent;
    }
    stale_ = true;
}

void CanvasIndex::MarkMoved(const GameObject& object) {
    if (!built_) return;
    if (const Place* place = Find(&object)) {
        MarkStale(*place);
        return;
    }
    // Something above a canvas moved (a canvas placed under a moving object): that whole tree moved.
    if (object.childCount() == 0) return;
    for (std::size_t t = 0; t < trees_.size(); ++t) {
        // Only a canvas with a parent can lie under another object, which spares the others the
        // ancestry test. Node 0 is the canvas object, and marking it recomputes everything below.
        if (trees_[t].nested && trees_[t].canvas->gameObject()->IsChildOf(&object))
            MarkStale({static_cast<int>(t), 0});
    }
}

void CanvasIndex::MarkRectChanged(const GameObject& object) {
    if (!built_) return;
    if (const Place* place = Find(&object)) MarkStale(*place);
}

void CanvasIndex::Refresh() {
    if (!stale_) return;
    for (Tree& tree : trees_) {
        if (tree.nodes.empty()) continue;
        RefreshBranch(tree, 0, nullptr, false);
        if (tree.world >= 0) {
            const Box& b = tree.nodes.front().branch;
            WorldCanvasPiece& piece = worldCanvases_[static_cast<std::size_t>(tree.world)];
            // An empty box, from a canvas without any placed rectangle, gives no area instead of a
            // rectangle of negative size.
            piece.hasArea = b.x0 <= b.x1;
            piece.area = piece.hasArea ? Rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0) : Rect{};
        }
    }
    stale_ = false;
}

std::vector<WorldCanvasPiece>& CanvasIndex::worldCanvases() {
    Refresh();
    return worldCanvases_;
}

// Answers only for the canvas object at the top of a world tree; an object inside the tree gives
// null. It does not refresh, so the area may be behind, and the pointer lasts only until the lists
// are rebuilt.
WorldCanvasPiece* CanvasIndex::WorldCanvasAt(const GameObject* canvasObject) {
    const Place* place = Find(canvasObject);
    if (place == nullptr || place->node != 0) return nullptr;
    const int world = trees_[static_cast<std::size_t>(place->tree)].world;
    return world >= 0 ? &worldCanvases_[static_cast<std::size_t>(world)] : nullptr;
}

// Brings poses and boxes up to date from the top down, then joins the boxes on the way back. A
// node that is merely on the way to a stale one keeps its pose and own box and only joins its
// children's boxes again.
void CanvasIndex::RefreshBranch(Tree& tree, int index, const WorldPose* parentPose, bool force) {
    Node& n = tree.nodes[static_cast<std::size_t>(index)];
    const bool recompute = force || n.stale;
    if (!recompute && !n.staleBelow) return;
    if (recompute) {
        const Transform& t = n.object->transform();
        // The top node reads its world pose from the transform; the others are composed from the
        // parent's fresh pose, so the parent must be done first.
        n.pose = parentPose != nullptr ? parentPose->Then(WorldPose::Local(t)) : WorldPose::Of(t);
        // rect() brings the rectangle in line with its parent first, as the graphic's own test will.
        n.own = n.rect != nullptr ? BoxOf(n.pose, n.rect->rect()) : Box{};
    }
    // Starting again from the node's own box lets the branch shrink when a child moves inwards or
    // gets smaller.
    n.branch = n.own;
    for (int c = index + 1; c < n.end; c = tree.nodes[static_cast<std::size_t>(c)].end) {
        // A recomputed node forces its children, as their poses are built on its pose even where
        // they did not change themselves.
        RefreshBranch(tree, c, &n.pose, recompute);
        n.branch.Add(tree.nodes[static_cast<std::size_t>(c)].branch);
    }
    n.stale = false;
    n.staleBelow = false;
}

// Walks the flat nodes in order without recursion, jumping to `end` to skip a branch, and appends
// the targets hit in hierarchy order; the callers sort them by drawIndex. `open` is a stack of the
// group states in force, each valid up to the end of its branch. `point` is in the space of the
// boxes: pixels for screen canvases, world units for world ones.
void CanvasIndex::CollectHits(const Tree& tree, Vector2 point, const GraphicRaycaster* only,
                              std::vector<const Target*>& hits) {
    struct Open {
        int end;
        bool allowed;
    };
    // Nothing of the tree under the point: the groups above it need not be asked.
    if (tree.nodes.empty() || !tree.nodes.front().branch.Contains(point)) {
        lastVisited_ += tree.nodes.empty() ? 0 : 1;
        return;
    }
    const GameObject* above = tree.canvas->gameObject()->parent();
    // Groups above the canvas object have no node in this tree, so they are asked once here and
    // apply until a group inside ignores its parents.
    const bool allowedAbove = above == nullptr || CanvasGroup::AllowsRaycasts(above);
    std::vector<Open> open;
    const int count = static_cast<int>(tree.nodes.size());
    for (int i = 0; i < count;) {
        // Drops the states of branches already left: one with end 5 is gone by the time node 5 is
        // looked at.
        while (!open.empty() && open.back().end <= i)
            open.pop_back();
        const Node& n = tree.nodes[static_cast<std::size_t>(i)];
        ++lastVisited_;
        if (!n.branch.Contains(point)) {
            i = n.end;
            continue;
        }
        bool allowed = open.empty() ? allowedAbove : open.back().allowed;
        if (!n.groups.empty()) {
            // As CanvasGroup::AllowsRaycasts combines them: this object's groups, then those above
            // unless one of this object's ignores its parents.
            bool own = true, ignores = false;
            for (const CanvasGroup* g : n.groups) {
                if (!g->enabled() || g->IsMarkedForDestroy()) continue;
                own = own && g->blocksRaycasts;
                ignores = ignores || g->ignoreParentGroups;
            }
            // With blocking refused above, a group that blocks and ignores its parents gives true,
            // while the same group without ignoring gives false.
            allowed = ignores ? own : allowed && own;
            open.push_back({n.end, allowed});
        }
        // With groups further down the walk has to go on, because one of them may ignore its
        // parents and allow touches again.
        if (!allowed && !n.groupsBelow) {
            // Touches pass through the whole branch: nothing below can be hit.
            i = n.end;
            continue;
        }
        // The box is a coarse first test; the graphic's own Raycast has the last word.
        if (allowed && n.own.Contains(point)) {
            for (int k = 0; k < n.targetCount; ++k) {
                const Target& t = tree.targets[static_cast<std::size_t>(n.firstTarget + k)];
                if (t.raycaster == nullptr) continue;
                // A raycaster asked for by name is taken as it is; otherwise each target's
                // raycaster must be active and enabled.
                if (only != nullptr ? t.raycaster != only : !t.raycaster->isActiveAndEnabled()) continue;
                if (t.graphic->Raycast(point)) hits.push_back(&t);
            }
        }
        // A mask on this object clips what lies below it, not the object's own graphics.
        if (n.mask != nullptr && n.mask->enabled() && n.rect != nullptr) {
            // Tested in the mask's own space, so a turned mask clips along its real edges and not
            // along its box.
            const Vector3 local = n.rect->transform().InverseTransformPoint(point);
            if (!n.rect->rect().Contains(local.XY())) {
                i = n.end;
                continue;
            }
        }
        ++i;
    }
}

// Answers for the screen canvases and leaves the world trees to RaycastWorld. Hits are appended
// front-most first after whatever `results` already holds, and `index` carries on from there.
void CanvasIndex::Raycast(Vector2 point, const GraphicRaycaster* only, std::vector<RaycastResult>& results) {
    Refresh();
    lastVisited_ = 0;
    std::vector<const Target*> hits;
    for (const Tree& tree : trees_) {
        if (tree.world < 0) CollectHits(tree, point, only, hits);
    }
    // drawOrder_ runs from back to front, so the highest index comes first. It is unique across
    // the screen trees, which leaves no ties.
    std::sort(hits.begin(), hits.end(),
              [](const Target* a, const Target* b) { return a->drawIndex > b->drawIndex; });
    for (const Target* t : hits) {
        RaycastResult r;
        r.gameObject = t->graphic->gameObject();
        r.module = t->raycaster;
        r.sortingOrder = drawOrder_[static_cast<std::size_t>(t->drawIndex)].sortingOrder;
        r.depth = t->drawIndex;
        r.index = static_cast<int>(results.size());
        r.screenPosition = point;
        // In the screen modes a pixel is a world unit, so the point serves as the world position
        // and only the depth comes from the graphic.
        r.worldPosition = {point.x, point.y, t->graphic->transform().position().z};
        results.push_back(r);
    }
}

// Each world canvas is tested at the world point its camera gives for the touch, dropped if a
// shape in front covers it there, and kept with its sort key. The canvases left are then put front
// to back, and their hits are appended canvas by canvas, so hits of two canvases never mix.
void CanvasIndex::RaycastWorld(Vector2 screenPoint, const GraphicRaycaster* only,
                               std::vector<RaycastResult>& results) {
    if (worldCanvases_.empty()) return;
    Refresh();
    struct Found {
        const Tree* tree;
        SortKey key;
        std::vector<const Target*> hits;
        Vector3 world;
    };
    std::vector<Found> found;
    std::vector<const Target*> hits;
    std::vector<Collider2D*> shapes;
    // The main camera is looked up once: most world canvases name no camera of their own.
    const Camera* main = Camera::main();
    const Camera* lastCamera = nullptr;
    Vector3 world;
    for (const Tree& tree : trees_) {
        if (tree.world < 0) continue;
        const Camera* own = tree.canvas->worldCamera.Get();
        const Camera* camera = own != nullptr && own->isActiveAndEnabled() ? own : main;
        const GameObject* go = tree.canvas->gameObject();
        if (camera == nullptr || !camera->Sees(go->layer())) continue;
        // The world point is reused while neighbouring trees share a camera. lastCamera starts as
        // null, so the first tree to get here computes it.
        if (camera != lastCamera) {
            lastCamera = camera;
            world = camera->ScreenToWorldPoint(Vector3(screenPoint));
        }
        hits.clear();
        CollectHits(tree, world.XY(), only, hits);
        // Leaving here spares canvases that were not hit the sort key and the physics query.
        if (hits.empty()) continue;
        SortKey key = SortKey::ForPiece(*go, tree.canvas->sortingLayerName, tree.canvas->sortingOrder);
        // The front-most shape under the point that is not one the canvas stands on decides whether
        // something covers the canvas there.
        Physics2D::OverlapPointAll(world.XY(), shapes, QueryTriggers::Include,
                                   camera->cullingMask & LayerMask::kDefaultQueryLayers);
        bool covered = false;
        for (const Collider2D* shape : shapes) {
            // A shape on an object above the canvas counts as its base, not as a cover, so the
            // search goes on to the next shape.
            if (go->IsChildOf(shape->gameObject())) continue;
            covered = SortKey::InFront(SortKey::ForObject(*shape->gameObject()), key);
            break;
        }
        if (covered) continue;
        std::sort(hits.begin(), hits.end(),
                  [](const Target* a, const Target* b) { return a->drawIndex > b->drawIndex; });
        // The hits are copied because the vector is cleared and used again for the next tree.
        found.push_back({&tree, std::move(key), hits, world});
    }
    // Canvases with equal keys keep the order of trees_, which is their order in the scene.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return SortKey::InFront(a.key, b.key); });
    for (const Found& f : found) {
        const WorldCanvasPiece& piece = worldCanvases_[static_cast<std::size_t>(f.tree->world)];
        for (const Target* t : f.hits) {
            RaycastResult r;
            r.gameObject = t->graphic->gameObject();
            r.module = t->raycaster;
            // drawIndex is a place in this piece's graphics here; drawOrder_ holds only the screen
            // canvases.
            r.sortingOrder = piece.graphics[static_cast<std::size_t>(t->drawIndex)].sortingOrder;
            r.depth = t->drawIndex;
            r.index = static_cast<int>(results.size());
            r.screenPosition = screenPoint;
            r.worldPosition = {f.world.x, f.world.y, t->graphic->transform().position().z};
            results.push_back(r);
        }
    }
}

} // namespace engine
