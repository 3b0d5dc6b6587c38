// The kept lists of the shown canvases: graphics in draw order, and each canvas's branch with the screen
// areas its pieces cover, so a touch visits only the branches under it.
// Owned by the CanvasUpdateService; rebuilt when a branch changes shape, refreshed where something moved.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/WorldPose.h"
#include "engine/ui/events/RaycastResult.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class GraphicRaycaster;
class RectMask2D;
class RectTransform;

// One graphic as the draw order sees it.
struct DrawnGraphic {
    Graphic* graphic = nullptr;
    // The raycaster that takes touches for it: the one of its nearest canvas that has one (a nested
    // canvas without a raycaster shares its parent's; a disabled raycaster takes none); none: untouchable.
    GraphicRaycaster* raycaster = nullptr;
    const Canvas* sortingCanvas = nullptr;
    int sortingOrder = 0;
    bool overlay = true;
};

// A shown world canvas as the world's cameras draw it: one piece of the world, sorted by `canvas`'s
// sorting layer and order, holding its graphics back to front.
struct WorldCanvasPiece {
    Canvas* canvas = nullptr;
    std::vector<DrawnGraphic> graphics;
    // The world area its branch covers (read again where something moved); empty when nothing in it has
    // a rectangle.
    Rect area;
    bool hasArea = false;
    // Whether a camera saw its area at the last canvas pass.
    bool seen = false;
};

class CanvasIndex {
public:
    // Everything is built again at the next use: a branch changed shape (objects made, shown, hidden,
    // re-parented or re-ordered, components added, enabled or removed, canvas order settings changed).
    void Invalidate() { built_ = false; }
    bool built() const { return built_; }
    // The root canvases the lists were built from, in hierarchy order.
    const std::vector<Canvas*>& roots() const { return roots_; }
    // Builds the lists from the shown root canvases, if they are not current.
    void EnsureBuilt(const std::vector<Canvas*>& roots);

    // Whether a change of `object` concerns the lists: it is in them, or below something that is.
    bool Covers(const GameObject& object) const;
    // `object` moved (its branch's screen areas are read again at the next touch) or its rectangle
    // changed (its own area is). Objects the lists do not hold are ignored, except ancestors of a canvas.
    void MarkMoved(const GameObject& object);
    void MarkRectChanged(const GameObject& object);

    // The graphics of the screen canvases, back to front.
    const std::vector<DrawnGraphic>& drawOrder() const { return drawOrder_; }
    // The world canvases, in hierarchy order, with their areas brought up to date.
    std::vector<WorldCanvasPiece>& worldCanvases();
    // The world canvas whose root is `canvasObject`; none for any other object.
    WorldCanvasPiece* WorldCanvasAt(const GameObject* canvasObject);

    // The raycast targets under the screen point, front first (of `only`'s canvases, or of every canvas
    // with an enabled raycaster when none). Branches whose area does not hold the point, that a mask cuts
    // away there, or that a canvas group lets touches through are skipped whole; each candidate then
    // answers for itself (Graphic::Raycast), so the result is exactly that of testing every target.
    void Raycast(Vector2 point, const GraphicRaycaster* only, std::vector<RaycastResult>& results);
    // The same for the world canvases: the screen point is taken into the world by each canvas's event
    // camera. Front first: canvases by their sort order in the world, graphics within by their draw
    // order; a canvas with a touch shape in front of it at that point (a map object standing before it,
    // not one it sits on) takes none.
    void RaycastWorld(Vector2 screenPoint, const GraphicRaycaster* only, std::vector<RaycastResult>& results);

    // Nodes visited by the last Raycast (benchmarks and tests).
    int lastVisited() const { return lastVisited_; }

private:
    // Screen-axis box; empty when lo > hi.
    struct Box {
        float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
        bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
        void Add(const Box& o);
    };
    struct Target {
        Graphic* graphic;
        GraphicRaycaster* raycaster;
        int drawIndex;
    };
    struct Node {
        GameObject* object = nullptr;
        int parent = -1;
        const RectTransform* rect = nullptr; // none: a plain object inside a canvas
        int end = 0;                         // one past the last node of its branch
        int firstTarget = 0, targetCount = 0;
        const RectMask2D* mask = nullptr;
        std::vector<const CanvasGroup*> groups;
        bool groupsBelow = false; // a canvas group somewhere below it
        WorldPose pose;
        Box own;                 // its rectangle on screen
        Box branch;              // its own and everything below it
        bool stale = true;       // pose and areas of the branch to read again
        bool staleBelow = false; // some node below is stale
    };
    struct Tree {
        Canvas* canvas = nullptr;
        bool nested = false; // its object has a parent: moves above it reach it
        int world = -1;      // its piece in worldCanvases_ when it is a world canvas
        std::vector<Node> nodes;
        std::vector<Target> targets;
    };
    struct Place {
        int tree, node;
    };

    static Box BoxOf(const WorldPose& pose, const Rect& r);
    void Build(Tree& tree, GameObject* go, const Canvas* sorting, GraphicRaycaster* raycaster, bool overlay,
               std::vector<std::pair<DrawnGraphic, std::pair<int, int>>>& drawn);
    void MarkStale(const Place& place);
    void Refresh();
    void RefreshBranch(Tree& tree, int index, const WorldPose* parentPose, bool force);
    // The targets of one tree under `point` (in its canvas's space), appended; nodes visited counted.
    void CollectHits(const Tree& tree, Vector2 point, const GraphicRaycaster* only,
                     std::vector<const Target*>& hits);
    const Place* Find(const GameObject* object) const;

    bool built_ = false;
    bool stale_ = true; // some tree has stale nodes
    std::vector<Tree> trees_;
    std::vector<DrawnGraphic> drawOrder_;
    std::vector<WorldCanvasPiece> worldCanvases_;
    std::vector<Canvas*> roots_;
    std::unordered_map<const GameObject*, Place> places_;
    std::vector<int> parents_; // Build's stack of open nodes
    int lastVisited_ = 0;
};

} // namespace engine
