// Draws the running engine's scene graph with an SDL renderer: every camera's world (tile layers,
// sprites, skeletons and particle effects in sorting order) and then every canvas in draw order.
#pragma once

#include "app/render/TextureCache.h"

#include "engine/world2d/Sprite.h"

#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class SkeletonAnimation;
}

namespace game {

class FontLibrary;

class SceneRenderer {
public:
    // The folder under which sprite addresses name PNG files (the run's content folder by default).
    static std::string DefaultContentDir();

    // `renderer` and `fonts` (may be none: no texts, unlabelled placeholders) must outlive this. With the
    // surface a software renderer draws into (OffscreenTarget::surface), upright pictures are
    // copied straight into it from pre-scaled, run-length encoded copies: several times faster than
    // the software renderer's own scaled blending.
    SceneRenderer(SDL_Renderer* renderer, FontLibrary* fonts, std::string contentDir = DefaultContentDir(),
                  SDL_Surface* softwareTarget = nullptr);

    // Draws one frame of the current engine over the renderer's whole output, which shows the engine's
    // screen (Screen::width x Screen::height pixels) scaled to the output's size. Reads the scene only.
    void Draw();

    // What the last Draw drew (pieces that ended up on screen).
    struct Stats {
        int cameras = 0;
        int sprites = 0;
        int tiles = 0;
        int markers = 0; // skeletons and particle effects
        int graphics = 0;
        int texts = 0;
    };
    const Stats& stats() const { return stats_; }
    TextureCache& textures() { return textures_; }

    // The drawn picture a skeleton shows now: the frames "Skeletons/<skeleton>[/<skin>]/<animation>_<i>.png"
    // of the art table spread over its current animation, else the still "Skeletons/<skeleton>[/<skin>].png";
    // none without art (the stand-in's marker shows then).
    static constexpr int kMaxFrames = 32;
    engine::SpritePtr SkeletonArt(const engine::SkeletonAnimation& skeleton);

private:
    class Frame;
    SDL_Renderer* renderer_;
    FontLibrary* fonts_;
    SDL_Surface* target_;
    TextureCache textures_;
    Stats stats_;
    std::unordered_map<std::string, int> frameCounts_; // frames per skeleton animation, counted once
};

} // namespace game
