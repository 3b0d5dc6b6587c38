// The item icon load shared by the views that show items.
#include "ui/framework/ItemIcon.h"

#include "core/bundles/SpriteController.h"
#include "core/container/ManagerContainer.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"

#include <utility>

namespace game {

void LoadIcon(engine::Image* image, const std::string& id, const engine::Object* owner) {
    // Without a sprite controller or an image nothing is requested, and the image keeps its
    // present picture.
    auto* sprites = ManagerContainer::FindManager<SpriteController>();
    if (image == nullptr || sprites == nullptr) return;
    // The load can finish after the image is destroyed, so the callback holds it weakly; a null
    // sprite changes nothing.
    engine::WeakRef<engine::Image> weak(image);
    sprites->GetIconSprite(
        id,
        [weak](engine::SpritePtr sprite) {
            if (auto* picture = weak.Get(); picture && sprite) picture->sprite = std::move(sprite);
        },
        owner);
}

} // namespace game
