// The per-frame canvas pass: layout, then every rectangle resolved, then colour fades advanced.
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/UiComponents.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>

namespace engine {

CanvasUpdateService& CanvasUpdateService::Current() {
    return Engine::Current().Service<CanvasUpdateService>();
}

CanvasUpdateService::CanvasUpdateService() {
    lateHook_ = Engine::Current().AddHook(FramePhase::AfterLateUpdate, [this] { Update(); });
}

CanvasUpdateService::~CanvasUpdateService() {
    if (Engine::HasCurrent()) Engine::Current().RemoveHook(lateHook_);
}

void CanvasUpdateService::Register(Canvas* canvas) {
    for (const auto& c : canvases_) {
        if (c.Get() == canvas) return;
    }
    canvases_.emplace_back(canvas);
}

void CanvasUpdateService::Unregister(Canvas* canvas) {
    std::erase_if(canvases_,
                  [canvas](const WeakRef<Canvas>& c) { return c.Get() == nullptr || c.Get() == canvas; });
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
    LayoutRebuilder::RebuildAll();
    for (Canvas* root : RootCanvases())
        RectTransform::Of(root->gameObject()).ResolveTree();
    StepFades();
}

void CanvasUpdateService::RegisterLayout(Component* controller) {
    for (const auto& c : layouts_) {
        if (c.Get() == controller) return;
    }
    layouts_.emplace_back(controller);
}

void CanvasUpdateService::UnregisterLayout(Component* controller) {
    std::erase_if(layouts_, [controller](const WeakRef<Component>& c) {
        return c.Get() == nullptr || c.Get() == controller;
    });
}

std::vector<Component*> CanvasUpdateService::LayoutControllers() const {
    std::vector<Component*> out;
    for (const auto& ref : layouts_) {
        Component* c = ref.Get();
        if (c && !c->IsMarkedForDestroy() && c->isActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

namespace {

// Position of an object in the scene tree: scene order, then sibling indices from the root down.
std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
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

void Walk(GameObject* go, const Canvas* sorting, GraphicRaycaster* raycaster, bool overlay,
          std::vector<DrawnGraphic>& out) {
    if (go->IsMarkedForDestroy() || !go->activeInHierarchy()) return;
    if (auto* canvas = ui::Find<Canvas>(go)) {
        if (!canvas->enabled()) return;
        if (sorting == nullptr || canvas->overrideSorting) sorting = canvas;
        if (auto* r = ui::Find<GraphicRaycaster>(go)) raycaster = r->enabled() ? r : nullptr;
    }
    for (const auto& c : go->components()) {
        if (c->IsMarkedForDestroy() || !c->enabled()) continue;
        if (auto* g = ui::As<Graphic>(c.get()))
            out.push_back({g, raycaster, sorting, sorting->sortingOrder, overlay});
    }
    for (const auto& child : go->children())
        Walk(child.get(), sorting, raycaster, overlay, out);
}

} // namespace

std::vector<DrawnGraphic> CanvasUpdateService::GraphicsInDrawOrder() const {
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* c : RootCanvases())
        roots.emplace_back(HierarchyPath(c->gameObject()), c);
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DrawnGraphic> out;
    for (const auto& [path, canvas] : roots) {
        Walk(canvas->gameObject(), nullptr, nullptr, canvas->renderMode == RenderMode::ScreenSpaceOverlay,
             out);
    }
    std::stable_sort(out.begin(), out.end(), [](const DrawnGraphic& a, const DrawnGraphic& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        return a.sortingOrder < b.sortingOrder;
    });
    return out;
}

void CanvasUpdateService::AddFade(Graphic* graphic) {
    for (const auto& g : fades_) {
        if (g.Get() == graphic) return;
    }
    fades_.emplace_back(graphic);
}

void CanvasUpdateService::StepFades() {
    // Fades run on real time, once per frame however often the pass runs.
    const double now = Engine::Current().unscaledTime();
    const double nowScaled = Engine::Current().time();
    if (lastFadeTime_ == now) return;
    lastFadeTime_ = now;
    auto list = fades_;
    for (const auto& ref : list) {
        if (Graphic* g = ref.Get()) g->StepFade(now, nowScaled);
    }
    std::erase_if(fades_,
                  [](const WeakRef<Graphic>& g) { return g.Get() == nullptr || !g.Get()->IsFading(); });
}

} // namespace engine
