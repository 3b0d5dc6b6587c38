// The video player stand-in.
#include "engine/services/VideoPlayer.h"

#include <atomic>

namespace engine {

// Makes a target of the given pixel size, named from an atomic counter so that calls on different
// threads get different names; the first is "render-texture:1".
std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    static std::atomic<unsigned> next{0};
    auto texture = std::make_shared<RenderTexture>();
    texture->width = width;
    texture->height = height;
    texture->name = "render-texture:" + std::to_string(++next);
    return texture;
}

} // namespace engine
