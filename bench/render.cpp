// Drawing one frame of 2,000 sprites and 200 interface elements to an offscreen 1080 x 1920 picture
// with SDL's software renderer (goal: under 8 ms), and the same frame on an accelerated renderer when
// this machine has one (a hidden window on a display; skipped otherwise).
#include "app/render/FontLibrary.h"
#include "app/render/OffscreenTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SdlLibraries.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kSprites = 2000;
constexpr int kInterface = 200;

// A scene like a busy island screen: sprites of art and of placeholders on several orders under one
// camera, and a canvas of panels, icons and labels over it.
class Scene {
public:
    Scene() {
        // Set before the canvas exists, so the layout frame at the end of the constructor works
        // with the size of the picture drawn later.
        engine::Screen::SetSize(kWidth, kHeight);
        // The process id keeps two runs at the same time from sharing, and deleting, one folder.
        contentDir_ =
            std::filesystem::temp_directory_path() / ("island-bench-render-" + std::to_string(getpid()));
        std::filesystem::create_directories(contentDir_);
        SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 120, 200, 90, 255));
        // A 32 pixel square in the middle of the 64 pixel picture, leaving a solid border 16
        // pixels wide.
        const SDL_Rect hole{16, 16, 32, 32};
        // SDL_FillRect writes pixels without blending, so alpha 0 replaces the green instead of
        // leaving it visible.
        SDL_FillRect(art, &hole, SDL_MapRGBA(art->format, 0, 0, 0, 0)); // partly transparent, as art is
        IMG_SavePNG(art, (contentDir_ / "tree.png").string().c_str());
        SDL_FreeSurface(art);

        auto* cameraGo = engine::GameObject::Create("Main Camera");
        cameraGo->SetTag("MainCamera");
        cameraGo->transform().localPosition = {0, 0, -10};
        // Half the visible height in units: 1920 / (2 * 10) = 96 pixels per unit, which makes the
        // view 11.25 units wide.
        cameraGo->AddComponent<engine::Camera>()->orthographicSize =
            10; // 96 pixels per unit: pictures are scaled

        // A fixed seed gives both benchmarks the same positions.
        std::mt19937 rng(7);
        // Just inside the view's half extents of 5.625 and 10, so every sprite's centre is on
        // screen and none is wholly outside.
        std::uniform_real_distribution<float> x(-5.4f, 5.4f), y(-9.8f, 9.8f);
        for (int i = 0; i < kSprites; ++i) {
            auto sprite = std::make_shared<engine::Sprite>();
            // Even sprites all share the one picture written above; odd ones have an address but
            // no texture and cycle through ten addresses.
            if (i % 2 == 0) {
                sprite->address = "tree.png";
                sprite->texture = "tree.png";
                sprite->size = {64, 64};
            } else {
                sprite->address = "Icons/object_" + std::to_string(i % 20) + ".png";
                sprite->size = {60, 60};
            }
            auto* go = engine::GameObject::Create("sprite");
            // A braced list is evaluated left to right, so x is always drawn from the generator
            // before y.
            go->transform().localPosition = {x(rng), y(rng), 0};
            auto* sr = go->AddComponent<engine::SpriteRenderer>();
            sr->sprite = std::move(sprite);
            // Seven is odd, so each order holds sprites of both kinds and the draw order differs
            // from the creation order.
            sr->sortingOrder = i % 7;
        }

        auto* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        for (int i = 0; i < kInterface; ++i) {
            auto* go = engine::GameObject::Create("ui", canvasGo);
            auto& rt = engine::RectTransform::Of(go);
            // Ten columns 100 apart and twenty rows 90 apart: i = 0 sits at {-450, -900} and i =
            // 199 at {450, 810}.
            rt.SetAnchoredPosition(
                {static_cast<float>((i % 10) * 100 - 450), static_cast<float>((i / 10) * 90 - 900)});
            // One element in four is a label, giving 50 labels and 150 images.
            if (i % 4 == 3) {
                rt.SetSizeDelta({90, 30});
                auto* text = go->AddComponent<engine::Text>();
                text->text = "Item " + std::to_string(i);
                text->fontSize = 20;
            } else {
                rt.SetSizeDelta({80, 80});
                auto* image = go->AddComponent<engine::Image>();
                // Interface pieces are mostly opaque; some are fading.
                image->color = engine::Color{0.9f, 0.85f, 0.7f, i % 10 == 0 ? 0.6f : 1.0f};
                // Of the images, 100 get one of four icon addresses; the other 50 keep only their
                // colour.
                if (i % 2 == 0) {
                    auto icon = std::make_shared<engine::Sprite>();
                    icon->address = "UI/icon_" + std::to_string(i % 8) + ".png";
                    icon->size = {80, 80};
                    image->sprite = icon;
                }
            }
        }
        engine_.RunFrames(1); // lay the interface out
    }
    ~Scene() {
        // The error_code form reports a failed removal without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(contentDir_, ec);
    }
    std::string contentDir() const { return contentDir_.string(); }

private:
    // As a member it is constructed before the constructor body creates any object, and it
    // outlives the destructor body.
    engine::Engine engine_;
    std::filesystem::path contentDir_;
};

// Shared by both benchmarks so that they time the same steps; surface is null when the target has
// no pixels in main memory.
void DrawFrames(benchmark::State& state, SDL_Renderer* target, const std::string& contentDir,
                SDL_Surface* surface) {
    // Declared before the renderer, which is given its address, so it is destroyed after it.
    game::FontLibrary fonts;
    game::SceneRenderer renderer(target, &fonts, contentDir, surface);
    renderer.Draw(); // textures and text runs are made on first use
    for (auto _ : state) {
        renderer.Draw();
        // SDL may queue draw commands; flushing inside the loop counts their submission in the
        // frame that issued them. It does not wait for a graphics processor to finish.
        SDL_RenderFlush(target);
    }
    state.counters["sprites"] = renderer.stats().sprites;
    state.counters["graphics"] = renderer.stats().graphics + renderer.stats().texts;
}

void BM_SoftwareFrame(benchmark::State& state) {
    // Comes first so that SDL is up before the scene makes its picture and is released only after
    // the target is gone.
    game::SdlLibraries sdl;
    Scene scene;
    game::OffscreenTarget target(kWidth, kHeight);
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    DrawFrames(state, target.renderer(), scene.contentDir(), target.surface());
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_AcceleratedFrame(benchmark::State& state) {
    game::SdlLibraries sdl(SDL_INIT_VIDEO);
    if (!sdl.ok()) {
        state.SkipWithError("no display for an accelerated renderer");
        return;
    }
    // Built only once video has started, so a machine without a display skips before doing this
    // work.
    Scene scene;
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    // Each step runs only if the one before succeeded, so the single null test on frame covers
    // window, renderer and texture.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* frame = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_TARGET, kWidth, kHeight)
                                  : nullptr;
    if (frame == nullptr) {
        state.SkipWithError("no accelerated renderer with render targets here");
    } else {
        // Drawing goes to a texture of the full picture size, so the result does not depend on the
        // hidden window's own surface.
        SDL_SetRenderTarget(renderer, frame);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
        // The scene renderer inside is destroyed when this returns, before the SDL renderer it
        // draws with.
        DrawFrames(state, renderer, scene.contentDir(), nullptr);
        SDL_DestroyTexture(frame);
    }
    // Also reached when the texture could not be made, so a window or renderer that was created is
    // still released, the renderer before its window.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}
BENCHMARK(BM_AcceleratedFrame)->Unit(benchmark::kMillisecond);

} // namespace
