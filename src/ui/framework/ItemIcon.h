// The picture of an item into an image, for every view that shows items (panels, rows, map bubbles).
#pragma once

#include <string>

namespace engine {
class Image;
class Object;
} // namespace engine

namespace game {

// Loads the item's icon into `image` when it arrives; an image gone by then is left alone. `owner` is the
// requester the sprite controller ties the load to.
void LoadIcon(engine::Image* image, const std::string& id, const engine::Object* owner);

} // namespace game
