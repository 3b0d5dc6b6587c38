// A tutorial put together from the step parts, on the island's picture: once the camera has reached the
// mineral, the hand that points at it is drawn over the island. The picture is kept in the test's working
// folder for looking at.
#include "ReturningPlayer.h"
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/shell/Simulation.h"
#include "content/TutorialSceneFixture.h"
#include "core/pool/UISkeletonAnimationController.h"
#include "data/ShippedContentFixture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/world2d/Camera.h"
#include "world/camera/CameraController.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the island, shows a tutorial built from parts, and checks the pointing hand twice: by its
// position and by its pixels in a saved picture. The drive callback does the work while the engine
// is alive and leaves its measurements in local variables. The expectations read those after Run
// has returned, when the scene objects may no longer be used.
class TutorialOnScreen : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    game::SdlLibraries sdl;
};

// Pixels of the hand's skin colour inside the rectangle (screen pixels, y up).
int SkinPixels(SDL_Surface* picture, engine::Vector3 lo, engine::Vector3 hi) {
    // Converting first fixes the byte order as red, green, blue, alpha, so the loop can index
    // channels whatever format the picture was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    int skin = 0;
    // Clamping to the picture keeps the reads inside the pixel buffer; a rectangle wholly off
    // screen leaves an empty range and counts 0.
    const int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(rgba->w, static_cast<int>(hi.x));
    const int y0 = std::max(0, static_cast<int>(lo.y)), y1 = std::min(rgba->h, static_cast<int>(hi.y));
    for (int y = y0; y < y1; ++y) {
        // Surface rows run from the top while y counts up from the bottom, so the row is flipped:
        // at height 100, y 0 reads row 99. The pitch is used because rows can be padded beyond 4
        // bytes a pixel.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch;
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = row + 4 * x;
            // Each channel may differ by at most 23, so red passes from 219 up, green from 171 to
            // 217 and blue from 132 to 178. A match adds 1.
            skin += std::abs(p[0] - 0xf2) < 24 && std::abs(p[1] - 0xc2) < 24 && std::abs(p[2] - 0x9b) < 24;
        }
    }
    SDL_FreeSurface(rgba);
    return skin;
}

TEST_F(TutorialOnScreen, TheHandPointsAtTheMineralOnceTheCameraIsThere) {
    const std::filesystem::path picture = std::filesystem::current_path() / "tutorial-hand-on-the-island.png";
    game::SimulationOptions options;
    options.seconds = 4;
    options.utcStart = 1767225600;
    options.seed = 1;
    // Starts below the threshold, so a count that was never taken cannot pass for a drawn hand.
    int skin = -1;
    bool handShown = false;
    float fromMineral = -1;
    options.drive = [&](engine::Engine& engine, std::string& error) {
        game::TutorialController* tutorials = game::TutorialController::Instance();
        // The comma expression stores the message first and then returns false, ending the drive
        // with a reason.
        if (tutorials == nullptr) return error = "no tutorials on the island", false;
        const testsupport::TutorialScene scene = testsupport::TutorialScene::Build(*tutorials);
        if (scene.holder == nullptr) return error = "no mineral for the tutorial", false;
        tutorials->Show(testsupport::TutorialScene::ID);
        // The camera has arrived, and the hand is in its second press, on the mineral.
        engine.RunSeconds(3.0);
        engine::GameObject* hand = scene.focus->tutorialHands[0].handSkeleton->gameObject();
        handShown = hand->activeInHierarchy();
        // The mineral stands in the world and the hand on an overlay, so the mineral's position is
        // converted before the two are compared.
        const engine::Vector3 mineral = game::CameraController::Instance()->WorldToOverlay(
            game::MapManager::Instance()
                ->GetMineral(testsupport::TutorialScene::kMineralCell)
                ->transform()
                .position());
        // Straight-line distance in overlay units: offsets of 1 and 1 give about 1.41, inside the
        // limit of 2 checked below.
        fromMineral = std::hypot(hand->transform().position().x - mineral.x,
                                 hand->transform().position().y - mineral.y);
        if (!game::Screenshot::Save(picture.string(), error)) return false;
        SDL_Surface* png = IMG_Load(picture.string().c_str());
        if (png == nullptr) return error = "the picture cannot be read back", false;
        // Corners 0 and 2 are opposite, giving the rectangle's low and high ends. They serve
        // directly as screen pixels, with no camera conversion, as the hand is on the overlay.
        const auto corners = engine::RectTransform::Of(hand).GetWorldCorners();
        skin = SkinPixels(png, corners[0], corners[2]);
        SDL_FreeSurface(png);
        return true;
    };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    EXPECT_TRUE(handShown);
    EXPECT_LT(fromMineral, 2.0f) << "the finger is on the mineral";
    EXPECT_GT(skin, 100) << "the hand is drawn where it stands; the picture: " << picture;
}

} // namespace
