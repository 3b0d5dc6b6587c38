// Keeps the interface current each frame: layout, rectangle resolution and colour fades of graphics, each
// redone only where something was marked; and the kept draw order and touch index of the canvases.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasIndex.h"

#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class GraphicRaycaster;
class RectTransform;

// Marks go up, work goes down only where marked. What marks:
// - the scene's change notes (SceneChanges): an object made, re-parented, re-ordered, shown or hidden, a
//   component added, enabled or removed (the layouts it feeds, its rectangles, the draw order), a moved
//   or scaled transform (its screen areas; a scale also the layout of its parent);
// - a rectangle that changed (RectTransform tells the service);
// - the watched fields of layout inputs (a text's content and font, a layout element's sizes, a group's
//   spacing) and of canvases' order settings.
// A pass with nothing marked compares each root canvas's placement against the screen and does nothing
// else. What is marked inside a world canvas that no camera sees waits, still marked, until one does:
// a countdown ticking on the far side of the island costs the pass nothing.
class CanvasUpdateService final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::Interface;

    CanvasUpdateService();
    ~CanvasUpdateService() override;

    static CanvasUpdateService& Current();

    // Lays out what is marked, resolves the rectangles of what changed shape and of every root canvas whose
    // placement changed, and advances fades. Runs before touches are routed and after LateUpdate.
    void Update();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled root canvases in the order they were enabled.
    std::vector<Canvas*> RootCanvases() const;
    std::vector<Canvas*> Canvases() const;

    // Every active, enabled graphic of the shown canvases, back to front: camera canvases behind overlay
    // ones, then by sort order, then in hierarchy order (children over parents, later siblings over
    // earlier ones). A disabled canvas hides its branch. Kept between changes of shape.
    const std::vector<DrawnGraphic>& GraphicsInDrawOrder();

    // The raycast targets under a screen point, front first: of one raycaster's graphics, or (none) of
    // every enabled raycaster's. Appends to `results`.
    // World canvases come after every screen canvas, each seen through its own event camera.
    void Raycast(Vector2 screenPoint, const GraphicRaycaster* only, std::vector<RaycastResult>& results);

    // The shown world canvases with their graphics and world areas, for the world's cameras to draw.
    const std::vector<WorldCanvasPiece>& WorldCanvases();
    // Whether some enabled camera that draws its layer overlaps the world canvas's area.
    static bool SeenByACamera(const WorldCanvasPiece& piece);

    // Graphics with a running colour fade; advanced in real time by Update.
    void AddFade(Graphic* graphic);

    // Enabled layout groups and fitters: the layout pass visits only these.
    void RegisterLayout(Component* controller);
    void UnregisterLayout(Component* controller);
    std::vector<Component*> LayoutControllers() const;

    // The layout inputs of `object` changed: its own controllers and its parent's run at the next pass.
    void MarkLayout(const GameObject& object);
    // The same for the running engine's service, when there is one (field writers call it).
    static void MarkLayoutOf(const GameObject* object);
    // A rectangle's size or place in its parent changed (RectTransform calls it).
    void OnRectChanged(const RectTransform& rect);
    // The draw order and the touch index are built again at their next use.
    void InvalidateOrder() { index_.Invalidate(); }
    static void InvalidateOrderOf();
    // Runs the marked layouts whose branch holds `object`, now (a scroll view measuring its content).
    void UpdateLayoutOf(const GameObject& object);

    // What the last pass did, for tests and benchmarks.
    struct PassStats {
        int layoutControllersRun = 0;
        int branchesResolved = 0;
        // Marked layouts and branches inside world canvases no camera sees, kept for when one does (all
        // of them after the pass, not only those this pass set aside).
        int waitingOffScreen = 0;
    };
    const PassStats& lastPass() const { return lastPass_; }
    // Nodes the last ray cast visited.
    int lastRaycastVisited() const { return index_.lastVisited(); }

private:
    void OnSceneChange(GameObject& object, uint8_t kinds);
    // Which world canvases a camera sees now; the work kept for one that came into view is marked again.
    void FindSeen();
    void EnsureIndex();
    // The root object of the world canvas no camera sees that `object` lies in; none when it is in none.
    const GameObject* OffScreenCanvasOf(const GameObject* object);
    void RunLayouts(const GameObject* within);
    void ResolveMarked();
    void StepFades();

    std::vector<WeakRef<Canvas>> canvases_;
    std::vector<WeakRef<Graphic>> fades_;
    std::vector<WeakRef<Component>> layouts_;
    // Controllers whose inputs changed, and objects whose branch changed shape (to be resolved).
    std::vector<WeakRef<Component>> dirtyLayouts_;
    std::vector<WeakRef<GameObject>> toResolve_;
    bool runningLayout_ = false;
    CanvasIndex index_;
    // Marked work inside world canvases that no camera sees, by the canvas's root object.
    struct Waiting {
        std::vector<WeakRef<Component>> layouts;
        std::vector<WeakRef<GameObject>> branches;
    };
    std::unordered_map<const GameObject*, Waiting> waiting_;
    bool deferOffScreen_ = true;
    PassStats lastPass_;
    double lastFadeTime_ = -1;
    HookId lateHook_ = 0;
    HookId changesListener_ = 0;
};

} // namespace engine
