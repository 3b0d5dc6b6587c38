// The software renderer draws straight into an ARGB surface; reads flush its queued commands first.
#include "app/render/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace game {

// A failure leaves renderer_ null and the reason in error_, and ok(), At and SavePng go by that. A
// size of 0 or less becomes 1 instead of failing.
OffscreenTarget::OffscreenTarget(int width, int height)
    : width_(std::clamp(width, 1, 16384))
    , height_(std::clamp(height, 1, 16384)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ == nullptr) {
        error_ = std::string("cannot make a picture of ") + std::to_string(width_) + "x" +
                 std::to_string(height_) + ": " + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) error_ = std::string("SDL_CreateSoftwareRenderer: ") + SDL_GetError();
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer goes first because it draws into the surface.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

OffscreenTarget::Pixel OffscreenTarget::At(int x, int y) const {
    if (renderer_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    SDL_RenderFlush(renderer_);
    // Surface rows count from the top, so y = 0 in a picture 100 high is row 99.
    const int row = height_ - 1 - y;
    // pitch counts bytes and may include padding, so the row is found through a byte pointer
    // before it is read as 32-bit pixels.
    const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                         row * surface_->pitch);
    Pixel p;
    SDL_GetRGBA(line[x], surface_->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

bool OffscreenTarget::SavePng(const std::string& path, std::string& error) const {
    if (renderer_ == nullptr) {
        // error_ still holds why construction failed.
        error = error_;
        return false;
    }
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

} // namespace game
