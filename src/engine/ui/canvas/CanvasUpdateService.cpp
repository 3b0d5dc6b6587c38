// The per-frame canvas pass: marked layouts, then the rectangles of what changed shape, then colour fades;
// and the kept draw order and touch index.
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/UiComponents.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/GraphicRaycaster.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/RenderWorld.h"

#include <algorithm>
#include <functional>

namespace engine {

namespace {

bool Alive(const Component* c) {
    return c != nullptr && !c->IsMarkedForDestroy() && c->isActiveAndEnabled();
}

// Whether `go` lays out its children: a parent in such a chain lays out again when a child's sizes change.
bool HasActiveGroup(const GameObject* go) {
    for (const auto& c : go->components()) {
        if (ui::As<LayoutGroup>(c.get()) != nullptr && Alive(c.get())) return true;
    }
    return false;
}

// Brings the rectangles at and below `go` in line with their parents.
void ResolveBranch(const GameObject* go) {
    if (const auto* rt = ui::Find<RectTransform>(go)) {
        rt->ResolveTree();
        return;
    }
    for (const auto& child : go->children())
        ResolveBranch(child.get());
}

} // namespace

CanvasUpdateService& CanvasUpdateService::Current() {
    return Engine::Current().Service<CanvasUpdateService>();
}

CanvasUpdateService::CanvasUpdateService() {
    Engine& engine = Engine::Current();
    lateHook_ = engine.AddHook(FramePhase::AfterLateUpdate, [this] { Update(); });
    changesListener_ = engine.sceneChanges().Listen(
        [this](GameObject& object, uint8_t kinds) { OnSceneChange(object, kinds); });
}

CanvasUpdateService::~CanvasUpdateService() {
    if (!Engine::HasCurrent()) return;
    Engine::Current().RemoveHook(lateHook_);
    Engine::Current().sceneChanges().Unlisten(changesListener_);
}

void CanvasUpdateService::MarkLayoutOf(const GameObject* object) {
    if (object == nullptr || !Engine::HasCurrent()) return;
    if (auto* service = Engine::Current().FindService<CanvasUpdateService>()) service->MarkLayout(*object);
}

void CanvasUpdateService::InvalidateOrderOf() {
    if (!Engine::HasCurrent()) return;
    if (auto* service = Engine::Current().FindService<CanvasUpdateService>()) service->InvalidateOrder();
}

void CanvasUpdateService::Register(Canvas* canvas) {
    for (const auto& c : canvases_) {
        if (c.Get() == canvas) return;
    }
    canvases_.emplace_back(canvas);
    index_.Invalidate();
    // Made before the pass knew of it, or switched on again: its whole branch is resolved once.
    toResolve_.emplace_back(canvas->gameObject());
}

void CanvasUpdateService::Unregister(Canvas* canvas) {
    // Work kept for it while unseen goes back to the marked lists, where the usual rules take it.
    if (const auto it = waiting_.find(canvas->gameObject()); it != waiting_.end()) {
        for (auto& layout : it->second.layouts)
            dirtyLayouts_.push_back(std::move(layout));
        for (auto& branch : it->second.branches)
            toResolve_.push_back(std::move(branch));
        waiting_.erase(it);
    }
    std::erase_if(canvases_,
                  [canvas](const WeakRef<Canvas>& c) { return c.Get() == nullptr || c.Get() == canvas; });
    index_.Invalidate();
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

void CanvasUpdateService::OnSceneChange(GameObject& object, uint8_t kinds) {
    if (object.IsDestroyed()) return;
    if ((kinds & SceneChange::kStructure) != 0) {
        MarkLayout(object);
        if (ui::Find<RectTransform>(&object) != nullptr || object.childCount() > 0)
            toResolve_.emplace_back(&object);
        if (index_.built() && (index_.Covers(object) || ui::Find<Canvas>(&object) != nullptr))
            index_.Invalidate();
    }
    if ((kinds & SceneChange::kMoved) != 0) {
        index_.MarkMoved(object);
        // Groups that size children by their scale lay out again.
        if ((kinds & SceneChange::kScaled) != 0) MarkLayout(object);
    }
}

void CanvasUpdateService::MarkLayout(const GameObject& object) {
    // The layout pass's own writes mark nothing: what they change is laid out by the pass itself.
    if (runningLayout_) return;
    for (const GameObject* go : {&object, static_cast<const GameObject*>(object.parent())}) {
        if (go == nullptr) continue;
        for (const auto& c : go->components()) {
            if (ui::As<ILayoutController>(c.get()) == nullptr || !Alive(c.get())) continue;
            const bool listed = std::any_of(dirtyLayouts_.begin(), dirtyLayouts_.end(),
                                            [&](const WeakRef<Component>& d) { return d.Get() == c.get(); });
            if (!listed) dirtyLayouts_.emplace_back(c.get());
        }
    }
}

void CanvasUpdateService::OnRectChanged(const RectTransform& rect) {
    MarkLayout(*rect.gameObject());
    index_.MarkRectChanged(*rect.gameObject());
}

void CanvasUpdateService::Update() {
    lastPass_ = {};
    Engine::Current().sceneChanges().Deliver();
    std::erase_if(canvases_, [](const WeakRef<Canvas>& c) { return c.Get() == nullptr; });
    FindSeen();
    RunLayouts(nullptr);
    ResolveMarked();
    StepFades();
    for (const auto& entry : waiting_)
        lastPass_.waitingOffScreen +=
            static_cast<int>(entry.second.layouts.size() + entry.second.branches.size());
}

void CanvasUpdateService::UpdateLayoutOf(const GameObject& object) {
    Engine::Current().sceneChanges().Deliver();
    // Asked for by name: done now wherever the object is.
    deferOffScreen_ = false;
    RunLayouts(&object);
    deferOffScreen_ = true;
}

namespace {
struct View {
    const Camera* camera;
    Bounds bounds;
};

std::vector<View> CameraViews() {
    std::vector<View> views;
    for (const Camera* camera : Engine::Current().Service<RenderWorld>().cameras())
        views.push_back({camera, camera->ViewBounds()});
    return views;
}

bool Seen(const WorldCanvasPiece& piece, const std::vector<View>& views) {
    if (!piece.hasArea || piece.canvas == nullptr) return false;
    const int layer = piece.canvas->gameObject()->layer();
    const Rect& a = piece.area;
    const Bounds box({a.center().x, a.center().y, 0}, {a.width, a.height, 0});
    for (const View& view : views) {
        if (view.camera->Sees(layer) && view.bounds.Intersects2D(box)) return true;
    }
    return false;
}
} // namespace

void CanvasUpdateService::EnsureIndex() {
    // The roots are looked for only when the lists are built again: a touch or a pass over kept lists
    // walks no chains of parents.
    if (!index_.built()) index_.EnsureBuilt(RootCanvases());
}

bool CanvasUpdateService::SeenByACamera(const WorldCanvasPiece& piece) {
    return Seen(piece, CameraViews());
}

void CanvasUpdateService::FindSeen() {
    if (canvases_.empty()) return;
    EnsureIndex();
    auto& pieces = index_.worldCanvases();
    if (pieces.empty()) return;
    const std::vector<View> views = CameraViews();
    for (WorldCanvasPiece& piece : pieces) {
        // A canvas whose area is not known yet is worked on: its first pass gives it one.
        const bool seen = !piece.hasArea || Seen(piece, views);
        if (seen && !piece.seen && !waiting_.empty()) {
            const auto it = waiting_.find(piece.canvas->gameObject());
            if (it != waiting_.end()) {
                for (auto& layout : it->second.layouts)
                    dirtyLayouts_.push_back(std::move(layout));
                for (auto& branch : it->second.branches)
                    toResolve_.push_back(std::move(branch));
                waiting_.erase(it);
            }
        }
        piece.seen = seen;
    }
}

const GameObject* CanvasUpdateService::OffScreenCanvasOf(const GameObject* object) {
    if (!deferOffScreen_ || !index_.built()) return nullptr;
    for (const GameObject* go = object; go != nullptr; go = go->parent()) {
        if (const WorldCanvasPiece* piece = index_.WorldCanvasAt(go)) return piece->seen ? nullptr : go;
    }
    return nullptr;
}

void CanvasUpdateService::RunLayouts(const GameObject* within) {
    if (dirtyLayouts_.empty() || runningLayout_) return;
    // A controller's results feed its parent's group, so the work starts at the top of the unbroken chain
    // of groups above it (its layout root) and covers every controller below that.
    std::vector<const GameObject*> roots;
    std::vector<WeakRef<Component>> later;
    for (const auto& ref : dirtyLayouts_) {
        Component* c = ref.Get();
        if (!Alive(c)) continue;
        const GameObject* root = c->gameObject();
        while (root->parent() != nullptr && HasActiveGroup(root->parent()))
            root = root->parent();
        if (within != nullptr && !within->IsChildOf(root) && !root->IsChildOf(within)) {
            later.push_back(ref);
            continue;
        }
        if (const GameObject* canvas = OffScreenCanvasOf(root)) {
            waiting_[canvas].layouts.push_back(ref);
            continue;
        }
        roots.push_back(root);
    }
    dirtyLayouts_ = std::move(later);
    if (roots.empty()) return;
    std::vector<Component*> controllers = LayoutControllers();
    std::erase_if(controllers, [&](Component* c) {
        return std::none_of(roots.begin(), roots.end(),
                            [c](const GameObject* root) { return c->gameObject()->IsChildOf(root); });
    });
    runningLayout_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{runningLayout_};
    LayoutRebuilder::RebuildControllers(controllers);
    lastPass_.layoutControllersRun += static_cast<int>(controllers.size());
}

void CanvasUpdateService::ResolveMarked() {
    // Every root canvas follows the screen and its scale: a changed placement resolves its whole branch.
    EnsureIndex();
    for (Canvas* root : index_.roots()) {
        if (root->PlacementChanged()) toResolve_.emplace_back(root->gameObject());
    }
    if (toResolve_.empty()) return;
    const auto marked = std::move(toResolve_);
    toResolve_.clear();
    // A sorted list rather than a hash set: a frame that made thousands of objects marks them all.
    std::vector<const GameObject*> listed;
    listed.reserve(marked.size());
    for (const auto& ref : marked) {
        if (const GameObject* go = ref.Get()) listed.push_back(go);
    }
    std::sort(listed.begin(), listed.end(), std::less<>());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    for (const GameObject* go : listed) {
        // A branch inside another marked one is resolved with it.
        bool inside = false;
        for (const GameObject* p = go->parent(); p != nullptr && !inside; p = p->parent())
            inside = std::binary_search(listed.begin(), listed.end(), p, std::less<>());
        if (inside || go->IsMarkedForDestroy()) continue;
        if (const GameObject* canvas = OffScreenCanvasOf(go)) {
            waiting_[canvas].branches.emplace_back(const_cast<GameObject*>(go));
            continue;
        }
        ResolveBranch(go);
        ++lastPass_.branchesResolved;
    }
}

const std::vector<DrawnGraphic>& CanvasUpdateService::GraphicsInDrawOrder() {
    Engine::Current().sceneChanges().Deliver();
    EnsureIndex();
    return index_.drawOrder();
}

void CanvasUpdateService::Raycast(Vector2 screenPoint, const GraphicRaycaster* only,
                                  std::vector<RaycastResult>& results) {
    Engine::Current().sceneChanges().Deliver();
    EnsureIndex();
    index_.Raycast(screenPoint, only, results);
    index_.RaycastWorld(screenPoint, only, results);
}

const std::vector<WorldCanvasPiece>& CanvasUpdateService::WorldCanvases() {
    Engine::Current().sceneChanges().Deliver();
    EnsureIndex();
    return index_.worldCanvases();
}

void CanvasUpdateService::RegisterLayout(Component* controller) {
    for (const auto& c : layouts_) {
        if (c.Get() == controller) return;
    }
    layouts_.emplace_back(controller);
    if (!runningLayout_) dirtyLayouts_.emplace_back(controller);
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

void CanvasUpdateService::AddFade(Graphic* graphic) {
    for (const auto& g : fades_) {
        if (g.Get() == graphic) return;
    }
    fades_.emplace_back(graphic);
}

void CanvasUpdateService::StepFades() {
    // Fades run on real time, once per frame however often the pass runs.
    const double now = Engine::Current().unscaledTime();
    if (lastFadeTime_ == now) return;
    lastFadeTime_ = now;
    if (fades_.empty()) return;
    const double nowScaled = Engine::Current().time();
    auto list = fades_;
    for (const auto& ref : list) {
        if (Graphic* g = ref.Get()) g->StepFade(now, nowScaled);
    }
    std::erase_if(fades_,
                  [](const WeakRef<Graphic>& g) { return g.Get() == nullptr || !g.Get()->IsFading(); });
}

} // namespace engine
