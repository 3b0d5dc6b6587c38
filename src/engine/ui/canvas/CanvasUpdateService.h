// Keeps the interface current each frame: layout, rectangle resolution and colour fades of graphics.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace engine {

class Canvas;
class Component;
class Graphic;
class GraphicRaycaster;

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

class CanvasUpdateService final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::Interface;

    CanvasUpdateService();
    ~CanvasUpdateService() override;

    static CanvasUpdateService& Current();

    // Lays out and resolves every enabled root canvas. Runs before touches are routed and after LateUpdate.
    void Update();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled root canvases in the order they were enabled.
    std::vector<Canvas*> RootCanvases() const;
    std::vector<Canvas*> Canvases() const;

    // Every active, enabled graphic of the shown canvases, back to front: camera canvases behind overlay
    // ones, then by sort order, then in hierarchy order (children over parents, later siblings over
    // earlier ones). A disabled canvas hides its branch.
    std::vector<DrawnGraphic> GraphicsInDrawOrder() const;

    // Graphics with a running colour fade; advanced in real time by Update.
    void AddFade(Graphic* graphic);

    // Enabled layout groups and fitters: the layout pass visits only these.
    void RegisterLayout(Component* controller);
    void UnregisterLayout(Component* controller);
    std::vector<Component*> LayoutControllers() const;

private:
    void StepFades();

    std::vector<WeakRef<Canvas>> canvases_;
    std::vector<WeakRef<Graphic>> fades_;
    std::vector<WeakRef<Component>> layouts_;
    double lastFadeTime_ = -1;
    HookId lateHook_ = 0;
};

} // namespace engine
