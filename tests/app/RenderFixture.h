// A fresh engine on a small screen, an offscreen picture to draw it into, and a content folder of
// generated PNGs, for checking drawn pixels.
#pragma once

#include "app/render/FontLibrary.h"
#include "app/render/OffscreenTarget.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SdlLibraries.h"
#include "engine/scene/Screen.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/SpriteRenderer.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace apptest {

using namespace engine;

// A pixel compared with a colour, allowing for rounding and blending.
inline ::testing::AssertionResult Near(game::OffscreenTarget::Pixel p, Color c, int tolerance = 3) {
    const auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    const int want[3] = {channel(c.r), channel(c.g), channel(c.b)};
    const int got[3] = {p.r, p.g, p.b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(want[i] - got[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ") is not near ("
                   << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

class RenderFixture : public testsupport::EngineFixture {
protected:
    static constexpr int kSize = 200;

    RenderFixture() {
        Screen::SetSize(kSize, kSize);
        std::random_device rd;
        contentDir_ = std::filesystem::temp_directory_path() / ("island-render-test-" + std::to_string(rd()));
        std::filesystem::create_directories(contentDir_);
    }
    ~RenderFixture() override {
        renderer_.reset();
        target_.reset();
        fonts_.reset();
        Screen::SetSize(540, 960);
        std::error_code ec;
        std::filesystem::remove_all(contentDir_, ec);
    }

    // A camera at the origin showing -1..1 on both axes: 100 pixels per world unit.
    Camera* MakeCamera(Color background = Color::black()) {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().localPosition = {0, 0, -10};
        auto* camera = go->AddComponent<Camera>();
        camera->orthographicSize = 1;
        camera->backgroundColor = background;
        return camera;
    }

    // A PNG under the content folder, one colour per vertical band (left to right).
    void WritePng(const std::string& name, int width, int height, const std::vector<SDL_Color>& bands) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        const int band = width / static_cast<int>(bands.size());
        for (std::size_t i = 0; i < bands.size(); ++i) {
            SDL_Rect r{static_cast<int>(i) * band, 0, band, height};
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, bands[i].r, bands[i].g, bands[i].b, bands[i].a));
        }
        const auto path = contentDir_ / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    static std::shared_ptr<Sprite> MakeSprite(const std::string& address, float pixels,
                                              const std::string& texture = "") {
        auto s = std::make_shared<Sprite>();
        s->name = address;
        s->address = address;
        s->texture = texture;
        s->size = {pixels, pixels};
        return s;
    }

    SpriteRenderer* MakeSpriteAt(const std::string& name, Vector2 at, SpritePtr sprite, Color color,
                                 int order = 0) {
        auto* go = GameObject::Create(name);
        go->transform().localPosition = {at.x, at.y, 0};
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = std::move(sprite);
        sr->color = color;
        sr->sortingOrder = order;
        return sr;
    }

    // Steps one frame (layout, visibility) and draws it.
    void Draw() {
        Frames(1);
        if (!target_) {
            fonts_ = std::make_unique<game::FontLibrary>();
            target_ = std::make_unique<game::OffscreenTarget>(kSize, kSize);
            ASSERT_TRUE(target_->ok()) << target_->error();
            renderer_ =
                std::make_unique<game::SceneRenderer>(target_->renderer(), fonts_.get(), contentDir_.string(),
                                                      directCopies_ ? target_->surface() : nullptr);
        }
        renderer_->Draw();
        if (const char* dump = std::getenv("ISLAND_RENDER_TEST_DUMP")) {
            // A picture of each drawn frame, for looking at a failing case.
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = info->name();
            std::replace(name.begin(), name.end(), '/', '_');
            target_->SavePng(std::string(dump) + "/" + name + ".png", error);
        }
    }

    // The pixel shown at a world point by the fixture's camera.
    game::OffscreenTarget::Pixel AtWorld(Vector2 world) const {
        return target_->At(static_cast<int>(std::floor(world.x * 100 + kSize / 2.0f)),
                           static_cast<int>(std::floor(world.y * 100 + kSize / 2.0f)));
    }
    game::OffscreenTarget::Pixel AtScreen(int x, int y) const { return target_->At(x, y); }

    // Draw upright pictures by copying into the picture's memory (as screenshots do) instead of through
    // the renderer (as the window does).
    bool directCopies_ = false;
    game::SdlLibraries sdl_;
    std::filesystem::path contentDir_;
    std::unique_ptr<game::FontLibrary> fonts_;
    std::unique_ptr<game::OffscreenTarget> target_;
    std::unique_ptr<game::SceneRenderer> renderer_;
};

} // namespace apptest
