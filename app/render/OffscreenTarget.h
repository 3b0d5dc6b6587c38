// A picture in memory drawn by SDL's software renderer: screenshots and tests need no display.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace game {

class OffscreenTarget {
public:
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };

    // Needs SDL started (SdlLibraries); no video driver is used.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel at engine screen coordinates: x from the left, y from the bottom (as cameras count).
    // Outside the picture: all zero.
    Pixel At(int x, int y) const;
    // Writes the picture as a PNG; false with `error` set when it cannot.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

} // namespace game
