// A picture by address for the object that carries the loader: an interface image, else a world sprite.
#include "core/bundles/SpriteLoader.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/RemoteContent.h"
#include "engine/ui/canvas/Image.h"
#include "engine/world2d/SpriteRenderer.h"

namespace game {

// Requests the sprite at the address once, then sets it and the colour on the Image of the same
// object or, without one, on its SpriteRenderer; an empty address requests nothing, and a failed
// load is logged and leaves the picture as it was.
void SpriteLoader::Start() {
    if (sprite.empty()) return;
    engine::WeakRef<SpriteLoader> self(this);
    const std::string address = sprite;
    engine::RemoteContent::Current().LoadSprite(address)->OnCompleted(
        [self, address](const engine::ContentRequest<engine::SpritePtr>& done) {
            SpriteLoader* loader = self.Get();
            // The load can finish after the component is gone; the weak reference then yields
            // null.
            if (loader == nullptr) return;
            if (!done.succeeded()) {
                engine::Log::Warning("SpriteLoader: " + done.error());
                return;
            }
            if (auto* image = loader->gameObject()->GetComponent<engine::Image>()) {
                image->sprite = done.result();
                // The colour is read now, so a change made while loading still counts.
                image->color = loader->color;
            } else if (auto* renderer = loader->gameObject()->GetComponent<engine::SpriteRenderer>()) {
                renderer->sprite = done.result();
                renderer->color = loader->color;
            }
        });
}

} // namespace game
