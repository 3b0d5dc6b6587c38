// Keeps the interface current each frame: layout, rectangle resolution and colour fades of graphics.
#pragma once

#include "engine/Engine.h"
#include "engine/WeakRef.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;

class CanvasUpdateService final : public EngineService {
public:
    CanvasUpdateService();
    ~CanvasUpdateService() override;

    static CanvasUpdateService& Get() { return Engine::Current().Service<CanvasUpdateService>(); }

    // Lays out and resolves every enabled root canvas. Runs before touches are routed and after LateUpdate.
    void Update();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled root canvases in the order they were enabled.
    std::vector<Canvas*> RootCanvases() const;
    std::vector<Canvas*> Canvases() const;

    // Graphics with a running colour fade; advanced in real time by Update.
    void AddFade(Graphic* graphic);

private:
    void StepFades();

    std::vector<WeakRef<Canvas>> canvases_;
    std::vector<WeakRef<Graphic>> fades_;
    double lastFadeTime_ = -1;
    Engine::HookId lateHook_ = 0;
};

} // namespace engine
