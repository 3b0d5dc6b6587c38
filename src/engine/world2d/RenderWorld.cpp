// Visibility: a renderer is seen when an enabled camera that draws its layer overlaps its bounds.
#include "engine/world2d/RenderWorld.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WorldPose.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Renderer.h"

#include <algorithm>
#include <cstring>

namespace engine {

void Renderer::OnEnable() {
    Engine::Current().Service<RenderWorld>().AddRenderer(this);
}

RenderWorld::RenderWorld() {
    Engine& engine = Engine::Current();
    hook_ = engine.AddHook(FramePhase::AfterLateUpdate, [this] { UpdateVisibility(); });
    changesListener_ = engine.sceneChanges().Listen([this](GameObject& object, uint8_t kinds) {
        // One above it moved too: its branch, this one within it, is marked by that object's walk.
        if ((kinds & (SceneChange::kMoved | SceneChange::kMovedAbove)) == SceneChange::kMoved)
            OnMoved(object);
    });
}

RenderWorld::~RenderWorld() {
    if (!Engine::HasCurrent()) return;
    Engine::Current().RemoveHook(hook_);
    Engine::Current().sceneChanges().Unlisten(changesListener_);
}

void RenderWorld::OnMoved(const GameObject& object) {
    if (renderers_.empty()) return;
    // Everything below a moved object moved with it.
    walk_.assign(1, &object);
    while (!walk_.empty()) {
        const GameObject* go = walk_.back();
        walk_.pop_back();
        for (const auto& component : go->components()) {
            if (auto* renderer = ComponentCast<Renderer>(component.get())) renderer->moved_ = true;
        }
        for (const auto& child : go->children())
            walk_.push_back(child.get());
    }
}

void RenderWorld::AddCamera(Camera* camera) {
    for (const auto& c : cameras_) {
        if (c.Get() == camera) return;
    }
    cameras_.emplace_back(camera);
}

void RenderWorld::RemoveCamera(Camera* camera) {
    std::erase_if(cameras_,
                  [camera](const WeakRef<Camera>& c) { return c.Get() == nullptr || c.Get() == camera; });
}

std::vector<Camera*> RenderWorld::cameras() const {
    std::vector<Camera*> live;
    for (const auto& ref : cameras_) {
        Camera* camera = ref.Get();
        if (camera != nullptr && camera->isActiveAndEnabled()) live.push_back(camera);
    }
    return live;
}

void RenderWorld::AddRenderer(Renderer* renderer) {
    // Renderers stay listed while disabled, so the pass can tell them they are no longer seen.
    if (renderer->listed_) return;
    renderer->listed_ = true;
    renderers_.emplace_back(renderer);
}

std::vector<Renderer*> RenderWorld::renderers() const {
    std::vector<Renderer*> live;
    for (const auto& ref : renderers_) {
        if (Renderer* r = ref.Get()) live.push_back(r);
    }
    return live;
}

// Debug builds compute what was kept and say when it is out of date: a transform written in place
// (`localPosition.x = 1`) moves what is drawn without a mark. The fresh bounds are used then.
void RenderWorld::CheckKeptBounds([[maybe_unused]] Renderer& renderer) {
#ifndef NDEBUG
    const Bounds fresh = renderer.bounds();
    if (std::memcmp(&fresh, &renderer.keptBounds_, sizeof fresh) == 0) return;
    Log::Error("renderer on '" + renderer.gameObject()->name() +
               "' moved without a mark (a transform member written in place?)");
    renderer.keptBounds_ = fresh;
#endif
}

void RenderWorld::UpdateVisibility() {
    Engine::Current().sceneChanges().Deliver(); // the moves marked since the last pass
    std::erase_if(renderers_, [](const WeakRef<Renderer>& r) { return r.Get() == nullptr; });
    const std::vector<Camera*> cams = cameras();
    std::vector<Bounds> views;
    views.reserve(cams.size());
    for (Camera* camera : cams)
        views.push_back(camera->ViewBounds());

    // Decide everything first, then notify: a listener that moves or hides things changes the next pass only.
    std::vector<WeakRef<Renderer>> changed;
    {
        const PoseCacheScope poses; // each parent's pose composed once for all the renderers below it
        for (const auto& ref : renderers_) {
            Renderer* r = ref.Get();
            if (r == nullptr) continue;
            bool seen = false;
            if (r->isActiveAndEnabled() && r->HasContent() && !r->IsMarkedForDestroy()) {
                const int layer = r->gameObject()->layer();
                // What the renderer draws is asked every pass (it is not marked when it changes); the
                // transform's marks came with the change notes delivered above.
                if (!r->KeepShape() || r->moved_) {
                    r->keptBounds_ = r->bounds();
                    r->moved_ = false;
                } else {
                    CheckKeptBounds(*r);
                }
                const Bounds& box = r->keptBounds_;
                for (std::size_t i = 0; i < cams.size() && !seen; ++i) {
                    seen = cams[i]->Sees(layer) && views[i].Intersects2D(box);
                }
            }
            if (seen != r->visible_) {
                r->visible_ = seen;
                changed.push_back(ref);
            }
        }
    }
    for (const auto& ref : changed) {
        Renderer* r = ref.Get();
        if (r == nullptr) continue;
        const bool seen = r->visible_;
        const auto components = r->gameObject()->components(); // a listener may add components
        for (const auto& component : components) {
            auto* listener = ComponentCast<VisibilityListener>(component.get());
            if (listener == nullptr || component->IsMarkedForDestroy()) continue;
            try {
                if (seen)
                    listener->OnBecameVisible();
                else
                    listener->OnBecameInvisible();
            } catch (...) {
                Log::Exception(seen ? "OnBecameVisible" : "OnBecameInvisible", std::current_exception());
            }
        }
    }
}

} // namespace engine
