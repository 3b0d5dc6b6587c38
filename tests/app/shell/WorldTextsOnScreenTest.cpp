// The times the map objects keep, on the island's picture: a fixture save with a growing crop, a fed
// animal, a crafting building with a tool in its queue and a decoration cooling down; each one's time is
// drawn over it, readable at the default zoom. The picture is kept in the test's working folder for looking
// at.
#include "ReturningPlayer.h"
#include "app/render/Screenshot.h"
#include "app/render/SdlLibraries.h"
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "data/records/saved/GameData.h"
#include "data/records/saved/MapState.h"
#include "data/save/SaveFile.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/JsonRecord.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Camera.h"
#include "objects/animals/Animal.h"
#include "objects/buildings/production/CraftingBuilding.h"
#include "objects/buildings/production/HarvestTool.h"
#include "objects/decorations/Decoration.h"
#include "objects/farms/Farm.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace {

// Starts the game from a written save in which four things are under way, then measures the time
// text over each one. Every timestamp in the save equals this constant, which is also the run's
// start, so all the timers begin with nothing elapsed. The drive callback saves one picture and
// fills maps keyed by a label such as "crop"; the expectations compare those maps after the run.
// The save and the tap script must be on disk before the simulation is created.
constexpr int kStart = 1767225600;

class WorldTextsOnScreen : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    WorldTextsOnScreen() {
        std::random_device rd;
        // A random suffix keeps test processes running at the same time from sharing, and later
        // deleting, one folder.
        dir = std::filesystem::temp_directory_path() / ("island-world-texts-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~WorldTextsOnScreen() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Past the first tutorials, with the crafting building b_07 standing at level 1 and busy, a plot
    // growing "p_01", a fed "a_01" and a "d_01" collected once, all as the run begins.
    void WriteFixture() const {
        game::GameData data;
        data.level = 6;
        data.tutorials = {"tt1_1_1", "tt1_1_2"};
        data.inventory = {game::CountObject("ss_000", 50)};
        data.energyAddTimeStamp = kStart;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the game reads it.
        std::ofstream(dir / "data.dat", std::ios::binary)
            << game::SaveFile::Encode(engine::JsonRecord::ToJson(data));
        game::MapState map;
        map.id = 1;
        game::BuildingState crafting("b_07", {16, 14});
        crafting.level = 1;
        map.buildingStates.push_back(crafting);
        // The queued tool starts at the run's first second, so its crafting time is still counting
        // when the picture is taken.
        map.toolStates.emplace_back("t_05", kStart);
        game::FarmState plot;
        plot.plantId = "p_01";
        plot.position = {9, 10};
        plot.timeStampPlant = kStart;
        map.farmStates.push_back(plot);
        game::AnimalState animal("a_01", {13, 11});
        animal.timeStampFeed = kStart;
        map.animalStates.push_back(animal);
        game::DecorationState decoration("d_01", {11, 7});
        decoration.timeStampCollect = kStart;
        // One collection is already used; the test later expects the charges text to contain a 2.
        decoration.rewardCollected = 1;
        map.decoration.push_back(decoration);
        std::ofstream(dir / "MAP_1.dat", std::ios::binary)
            << game::SaveFile::Encode(engine::JsonRecord::ToJson(map));
    }

    game::SdlLibraries sdl;
    std::filesystem::path dir;
};

// Pixels of the picture near the texts' ink inside a text's rectangle on screen (y up).
int InkPixels(SDL_Surface* picture, const engine::Text& text) {
    // These texts stand in the world, so their corners go through the main camera to become screen
    // pixels. The camera must still be where it was when the picture was taken, or the rectangle
    // would miss the text.
    const engine::Camera* camera = engine::Camera::main();
    const auto corners = text.rectTransform().GetWorldCorners();
    const engine::Vector3 lo = camera->WorldToScreenPoint(corners[0]);
    const engine::Vector3 hi = camera->WorldToScreenPoint(corners[2]);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    int ink = 0;
    const int x0 = std::max(0, static_cast<int>(lo.x)), x1 = std::min(rgba->w, static_cast<int>(hi.x));
    const int y0 = std::max(0, static_cast<int>(lo.y)), y1 = std::min(rgba->h, static_cast<int>(hi.y));
    for (int y = y0; y < y1; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch;
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = row + 4 * x;
            // Ink is a dark brown: all three limits must hold, so (80, 50, 30) counts while (100,
            // 100, 50) fails on green.
            ink += p[0] < 110 && p[1] < 90 && p[2] < 70 ? 1 : 0;
        }
    }
    SDL_FreeSurface(rgba);
    return ink;
}

TEST_F(WorldTextsOnScreen, ACropAnAnimalACraftAndADecorationShowTheirTimesReadably) {
    WriteFixture();
    const std::filesystem::path picture = std::filesystem::current_path() / "world-texts-on-the-island.png";
    game::SimulationOptions options;
    options.dataDir = dir.string();
    // The crop, the animal and the decoration show their times when tapped, as a player asks for them.
    options.scriptFile = (dir / "script").string();
    std::ofstream(options.scriptFile) << "wait 4\ntapobject d_01\ntapobject b_01\ntapobject a_01\nwait 0.5\n";
    options.utcStart = kStart;
    options.seed = 1;
    std::map<std::string, std::string> shown;
    std::map<std::string, int> ink;
    std::map<std::string, float> pixelsHigh;
    options.drive = [&](engine::Engine& engine, std::string& error) {
        engine.RunFrames(1);
        // No frame is run between saving the picture and reading the texts, so positions and
        // strings belong to the same moment as the pixels.
        if (!game::Screenshot::Save(picture.string(), error)) return false;
        SDL_Surface* png = IMG_Load(picture.string().c_str());
        if (png == nullptr) {
            error = "the picture cannot be read back";
            return false;
        }
        // Records one text under a label. An absent or inactive text leaves no entry, which the
        // later contains check turns into a failure; when several objects share a label, the last
        // visible one wins.
        const auto look = [&](const std::string& what, const engine::Text* text) {
            if (text == nullptr || !text->isActiveAndEnabled()) return;
            shown[what] = text->text;
            ink[what] = InkPixels(png, *text);
            const engine::Camera* camera = engine::Camera::main();
            // Pixels per world unit, taken as the difference between two projected points so that
            // the camera's position cancels out.
            const float unit =
                camera->WorldToScreenPoint({0, 1, 0}).y - camera->WorldToScreenPoint({0, 0, 0}).y;
            // Font size times world scale gives the height in world units, and the factor turns it
            // into pixels: size 24 at scale 0.01 with 60 pixels a unit gives 14.4, above the
            // required 12.
            pixelsHigh[what] = static_cast<float>(text->fontSize) * text->transform().lossyScale().y * unit;
        };
        for (game::Farm* farm : engine.FindObjectsOfType<game::Farm>())
            look("crop", farm->textTimePlant.Get());
        for (game::Animal* animal : engine.FindObjectsOfType<game::Animal>())
            look("animal", animal->textTimeHarvest.Get());
        for (game::Decoration* decoration : engine.FindObjectsOfType<game::Decoration>()) {
            look("decoration", decoration->textCountDown.Get());
            // The charges are compared as a string only, so they skip the visibility, ink and
            // height measurements.
            if (const engine::Text* charges = decoration->textCharge.Get()) shown["charges"] = charges->text;
        }
        for (game::HarvestTool* bubble : engine.FindObjectsOfType<game::HarvestTool>())
            if (bubble->textTime.Get() != nullptr && !bubble->textTime.Get()->text.get().empty())
                look("craft", bubble->textTime.Get());
        // Freed only after the last measurement, since the lambda reads this surface on each call.
        SDL_FreeSurface(png);
        return true;
    };
    testsupport::AsReturningPlayer(options);
    game::Simulation simulation(options);
    ASSERT_TRUE(simulation.Run()) << simulation.error();
    // Indexing a missing key inserts an empty string, so a decoration that never reported its
    // charges fails here too.
    EXPECT_NE(shown["charges"].find('2'), std::string::npos) << shown["charges"];
    for (const char* what : {"crop", "animal", "craft", "decoration"}) {
        SCOPED_TRACE(what);
        // Checked before the indexing below, which would insert defaults and hide the real cause.
        // The first missing label ends the test, leaving the labels after it unchecked.
        ASSERT_TRUE(shown.contains(what)) << "no time shown; the picture: " << picture;
        EXPECT_NE(shown[what].find_first_of("0123456789"), std::string::npos) << shown[what];
        EXPECT_GE(pixelsHigh[what], 12.0f) << "readable at the default zoom";
        // A text can be active and still be covered or not drawn; counting dark pixels inside its
        // rectangle shows that it reached the picture.
        EXPECT_GT(ink[what], 20) << "the text's pixels are in the picture " << picture;
    }
}

} // namespace
