// The per-frame canvas pass: layout, then every rectangle resolved, then colour fades advanced.
#include "engine/CanvasUpdateService.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/LayoutRebuilder.h"
#include "engine/RectTransform.h"

#include <algorithm>

namespace engine {

// The hook captures `this`, so its id is kept for the destructor: a hook left behind would call
// into a destroyed service.
CanvasUpdateService::CanvasUpdateService() {
    lateHook_ = Engine::Current().AddHook(FramePhase::AfterLateUpdate, [this] { Update(); });
}

CanvasUpdateService::~CanvasUpdateService() {
    // The service can be destroyed when no engine is current any more, and then there is nothing
    // to unhook from.
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(lateHook_);
}

void CanvasUpdateService::Register(Canvas* canvas) {
    // A canvas registered twice keeps its first place, so it is laid out once and the order of the
    // others stays.
    for (const auto& c : canvases_) {
        if (c.Get() == canvas) return;
    }
    canvases_.emplace_back(canvas);
}

void CanvasUpdateService::Unregister(Canvas* canvas) {
    // References whose canvas is already gone are swept out along the way.
    std::erase_if(canvases_, [canvas](const WeakRef<Canvas>& c) { return c.Get() == nullptr || c.Get() == canvas; });
}

std::vector<Canvas*> CanvasUpdateService::Canvases() const {
    std::vector<Canvas*> out;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c && c->isActiveAndEnabled() && !c->IsMarkedForDestroy()) out.push_back(c);
    }
    return out;
}

std::vector<Canvas*> CanvasUpdateService::RootCanvases() const {
    std::vector<Canvas*> out = Canvases();
    std::erase_if(out, [](Canvas* c) { return !c->isRootCanvas(); });
    return out;
}

void CanvasUpdateService::Update() {
    std::erase_if(canvases_, [](const WeakRef<Canvas>& c) { return c.Get() == nullptr; });
    for (Canvas* root : RootCanvases()) {
        const RectTransform& rt = RectTransform::Of(root->gameObject());
        // Layout comes before resolving, so the rectangles are worked out from this pass's sizes
        // and placements.
        LayoutRebuilder::Rebuild(rt);
        rt.ResolveTree();
    }
    StepFades();
}

void CanvasUpdateService::AddFade(Graphic* graphic) {
    // A graphic listed twice would have its fade stepped twice in one frame.
    for (const auto& g : fades_) {
        if (g.Get() == graphic) return;
    }
    fades_.emplace_back(graphic);
}

void CanvasUpdateService::StepFades() {
    // Fades run on real time, once per frame however often the pass runs.
    const double now = Engine::Current().unscaledTime();
    const double nowScaled = Engine::Current().time();
    // Within a frame the unscaled time is the same value, so a second pass stops here. The initial
    // -1 lets a first frame at time 0 through.
    if (lastFadeTime_ == now) return;
    lastFadeTime_ = now;
    // The walk runs over a copy, because a step that starts another fade would grow `fades_` under
    // the loop. Such a fade is first stepped in the next frame.
    auto list = fades_;
    for (const auto& ref : list) {
        if (Graphic* g = ref.Get()) g->StepFade(now, nowScaled);
    }
    // Asked after stepping, so a graphic whose fade was restarted during its step stays listed.
    std::erase_if(fades_, [](const WeakRef<Graphic>& g) { return g.Get() == nullptr || !g.Get()->IsFading(); });
}

} // namespace engine
