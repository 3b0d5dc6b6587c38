// The runner's script: what each command reads, how many frames it takes, and what its taps, drags and
// pinches do on island 1.
#include "app/shell/SimulationScript.h"
#include "app/shell/Simulation.h"
#include "core/input/TouchInputHelper.h"
#include "data/ShippedContentFixture.h"
#include "data/accessors/player/DataWrapperInfo.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/tables/ConfigWrapperItem.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Collider2D.h"
#include "engine/world2d/Physics2D.h"
#include "objects/MapGridObject.h"
#include "ui/panels/inventory/InfoInventory.h"
#include "ui/panels/inventory/InventoryUI.h"
#include "world/camera/CameraController.h"
#include "world/grid/BuildingManager.h"
#include "world/grid/GridBuildSystem.h"
#include "world/touch/TouchGridController.h"

#include "ReturningPlayer.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// What a handler of taps on open ground sees of a release: a clean click, nothing being moved, no touch
// shape and no interface under the pointer, and the build-grid cell under it.
class GroundTapProbe : public engine::Component {
public:
    // Static, so the test can read the cells after the run has ended and the component is gone. It
    // also outlives a test, so it must be cleared before use.
    static inline std::vector<engine::Vector2Int> cells;

    void Update() override {
        if (!engine::Input::GetMouseButtonUp(0) || !game::TouchInputHelper::IsClick()) return;
        // Without a building manager there is nothing being moved, so a null instance lets the tap
        // through.
        if (auto* building = game::BuildingManager::Instance(); building && building->IsMovingState()) return;
        game::TouchInputHelper* helper = game::TouchInputHelper::Instance();
        engine::Camera* camera = game::CameraController::Instance()->MainCamera();
        const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
        // Two separate lookups: physics shapes at the world point, and interface elements under
        // the pointer. A hit in either means the tap wasn't on open ground.
        if (!engine::Physics2D::OverlapPointAll(world.XY()).empty() || !helper->GetRaycastUIHit().empty())
            return;
        cells.push_back(game::GridBuildSystem::Instance()->ScreenToCell(engine::Input::mousePosition()));
    }
};

using testsupport::ScriptFile;

class SimulationScriptTest : public testsupport::NeedsShippedContent, public ::testing::Test {
protected:
    // Runs the script on a returning player's game; the summaries its "summary" lines printed are kept.
    bool Play(const std::string& text, std::function<bool(engine::Engine&)> inspect = {}) {
        ScriptFile script(text);
        game::SimulationOptions options;
        options.scriptFile = script.path.string();
        options.utcStart = 1767225600;
        // Play only appends, so a test that plays twice and indexes from zero has to clear the
        // list in between.
        options.printSummary = [this](const nlohmann::ordered_json& summary) {
            summaries.push_back(summary);
        };
        // Set only when a test passes a callback. Its return value becomes the drive's own, which
        // is why the callbacks end with true.
        if (inspect)
            options.drive = [inspect](engine::Engine& engine, std::string&) { return inspect(engine); };
        options.onEngineStart = onEngineStart;
        testsupport::AsReturningPlayer(options);
        game::Simulation simulation(options);
        const bool ok = simulation.Run();
        // The simulation is local to this method, so its error and summary are copied into the
        // fixture before it is destroyed.
        error = simulation.error();
        final = simulation.summary();
        return ok;
    }

    std::vector<nlohmann::ordered_json> summaries;
    nlohmann::ordered_json final;
    std::string error;
    std::function<void(engine::Engine&)> onEngineStart;
};

TEST(SimulationScriptParse, BadLinesAreNamedWithTheirNumberBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             Case{"wait 1\n\n  jump 3\n", "script line 3: unknown command 'jump'"},
             Case{"tap 10\n", "script line 1: expected 'tap X Y'"},
             Case{"tap 10 x\n", "script line 1: expected 'tap X Y'"},
             Case{"tap 1 2 3\n", "script line 1: expected 'tap X Y' (more follows: '3')"},
             Case{"tapcell 1.5 2\n", "script line 1: tapcell: a cell is two whole numbers"},
             Case{"drag 0 0 10 10 -1\n", "script line 1: drag: seconds must be zero or more"},
             Case{"# a note\nhold 5 5\n", "script line 2: expected 'hold X Y S'"},
             Case{"pinch 0\n", "script line 1: pinch: the factor must be above zero"},
             Case{"key Home\n", "script line 1: no key named 'Home' (Escape, Return, Space, S, C, E)"},
             Case{"tapui\n", "script line 1: expected 'tapui NAME'"},
             Case{"wait\n", "script line 1: wait needs seconds"},
             Case{"wait -2\n", "script line 1: wait: seconds must be zero or more"},
             Case{"summary now\n", "script line 1: expected 'summary' (more follows: 'now')"},
         }) {
        game::SimulationScript script;
        std::istringstream in(c.script);
        std::string error;
        EXPECT_FALSE(script.Parse(in, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
    game::SimulationScript script;
    // The accepted script has a key name in lower case and a popup line of several words, so
    // neither may be reported as a mistake.
    std::istringstream in("key escape\ntapobject r_101\npopup Notify Max storage\npause\nresume\n");
    std::string error;
    EXPECT_TRUE(script.Parse(in, error)) << error;
}

TEST_F(SimulationScriptTest, ABadLineStopsTheRunBeforeTheGameStarts) {
    // The bad line comes last, after two valid waits, which shows that the whole script is read
    // before its first command is carried out.
    EXPECT_FALSE(Play("wait 5\nwait 5\nfly\n"));
    EXPECT_EQ(error, "script line 3: unknown command 'fly'");
    EXPECT_TRUE(final.is_null()) << "no frame ran";
}

TEST_F(SimulationScriptTest, EachCommandTakesItsFrames) {
    // A summary stands before and after each group of commands, so the difference of their frame
    // counts is the cost of that group alone.
    ASSERT_TRUE(Play("wait 5\nsummary\ntap 270 480\nsummary\nhold 270 480 0.5\nsummary\n"
                     "drag 270 480 300 480 0.5\nsummary\npinch 1.5\nsummary\nkey Escape\nsummary\n"
                     "pause\nresume\nsummary\ntapcell 10 10\nsummary\n"))
        << error;
    ASSERT_EQ(summaries.size(), 8u);
    std::vector<int64_t> frames;
    // Eight summaries give seven differences. The exact counts also require that "summary" itself
    // takes no frame.
    for (std::size_t i = 1; i < summaries.size(); ++i)
        frames.push_back(summaries[i]["frames"].get<int64_t>() - summaries[i - 1]["frames"].get<int64_t>());
    // tap: press and release; hold and drag: press, 30 frames, release; pinch: press, 10 moves, release;
    // key: down and up; pause and resume: one each.
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 32, 32, 12, 2, 2, 2}));
    // Five seconds at 60 frames a second.
    EXPECT_EQ(summaries[0]["frames"], 300);
}

TEST_F(SimulationScriptTest, ATapOnOpenGroundReachesTheGroundHandlerWithItsCell) {
    // Drops cells left by an earlier test in the same process, since the list is static.
    GroundTapProbe::cells.clear();
    onEngineStart = [](engine::Engine& engine) {
        // Once island 1 is the active scene, a ground handler joins it.
        engine.AddHook(engine::FramePhase::EndFrame, [&engine] {
            // The hook also runs on frames when no scene is active yet, so the pointer is checked
            // before its name is read.
            if (!engine.activeScene() || engine.activeScene()->name() != "MAP_1") return;
            // The hook fires every frame; without this check a probe would be added each time and
            // every tap recorded many times over.
            if (!engine.FindObjectsOfType<GroundTapProbe>().empty()) return;
            engine::GameObject::Create("GroundTapProbe")->AddComponent<GroundTapProbe>();
        });
    };
    // Open ground away from the workers, who take the taps on themselves.
    ASSERT_TRUE(Play("wait 5\ntapcell 8 10\ntapcell 9 11\nwait 0.5\n")) << error;
    EXPECT_EQ(GroundTapProbe::cells, (std::vector<engine::Vector2Int>{{8, 10}, {9, 11}}));
}

TEST_F(SimulationScriptTest, TapObjectPicksThatObject) {
    std::string picked;
    // A missing router or collider leaves picked empty, so the comparison below fails with a
    // readable message and no null is followed.
    ASSERT_TRUE(Play("wait 5\ntapobject b_03\n", [&](engine::Engine& engine) {
        auto* router = engine.FindObjectOfType<game::TouchGridController>();
        engine::Collider2D* pick = router != nullptr ? router->LatestClickCollider() : nullptr;
        if (pick != nullptr)
            if (auto* object = pick->gameObject()->GetComponentInParent<game::MapGridObject>())
                picked = object->id;
        return true;
    })) << error;
    EXPECT_EQ(picked, "b_03");
    EXPECT_FALSE(Play("wait 5\ntapobject r_999\n"));
    EXPECT_EQ(error, "script line 2: there is no map object 'r_999' here");
}

TEST_F(SimulationScriptTest, TapUiPressesTheInterfaceElement) {
    bool open = false;
    ASSERT_TRUE(Play("wait 5\ntapui PanelBot/Bag\nwait 1\n", [&](engine::Engine&) {
        // Asks for an instance that already exists; a storage that was never opened gives null and
        // leaves open false.
        auto* storage = game::InventoryUI::ExistingInstance();
        open = storage && storage->gameObject()->activeSelf();
        return true;
    })) << error;
    EXPECT_TRUE(open) << "the HUD's bag opens the storage";
    EXPECT_FALSE(Play("wait 5\ntapui Nowhere\n"));
    EXPECT_EQ(error, "script line 2: there is no interface element 'Nowhere' here");
}

TEST_F(SimulationScriptTest, DragPansAndPinchZoomsTheCameraInsideTheIsland) {
    // The six last drags are 520 pixels each. At size 3.5 a unit is 960 / 7, about 137 pixels, so
    // together they ask for about 22.7 units, enough to reach the island's edge.
    ASSERT_TRUE(Play("wait 5\nsummary\ndrag 270 480 370 380 0.5\nsummary\npinch 2\nsummary\n"
                     "drag 10 480 530 480 0.2\ndrag 10 480 530 480 0.2\ndrag 10 480 530 480 0.2\n"
                     "drag 10 480 530 480 0.2\ndrag 10 480 530 480 0.2\ndrag 10 480 530 480 0.2\nsummary\n"))
        << error;
    ASSERT_EQ(summaries.size(), 4u);
    const auto& start = summaries[0]["camera"];
    const auto& dragged = summaries[1]["camera"];
    const auto& pinched = summaries[2]["camera"];
    // Size 7 on a 960-pixel-high screen: 960 / 14 pixels a unit; the world follows the finger.
    const double unit = 960.0 / 14.0;
    // A unit is about 68.6 pixels, so 100 pixels move the camera about 1.46 units. It goes against
    // the finger: x falls as the finger goes right, and y rises as the finger's y falls.
    EXPECT_NEAR(dragged["x"].get<double>(), start["x"].get<double>() - 100 / unit, 1e-2);
    EXPECT_NEAR(dragged["y"].get<double>(), start["y"].get<double>() + 100 / unit, 1e-2);
    // Start size 7 divided by the pinch factor 2.
    EXPECT_NEAR(pinched["size"].get<double>(), 3.5, 1e-2);
    // Dragged far to the right: the camera goes left until the left edge of the view (3.5 x 540 / 960 from
    // its middle) meets the island's bound.
    EXPECT_NEAR(summaries[3]["camera"]["x"].get<double>(), -17.5 + 3.5 * 540.0 / 960.0, 1e-3);
}

TEST_F(SimulationScriptTest, ATapOffTheScreenIsTheScriptsMistake) {
    // The screen is 540 pixels wide, so x = 600 lies outside it.
    EXPECT_FALSE(Play("wait 5\ntap 600 100\n"));
    EXPECT_EQ(error, "script line 2: the point (600, 100) is off the screen");
    EXPECT_FALSE(Play("wait 5\ntapcell 40 40\n"));
    // Only the start of the message is compared, because the pixel position after it depends on
    // where the camera stands.
    EXPECT_NE(error.find("script line 2: cell 40,40 is off the screen at ("), std::string::npos) << error;
}

// A player with every material in store opens the storage from the HUD, taps the first cell and turns its
// units into experience on the info box's exchange button.
TEST_F(SimulationScriptTest, TheStorageFromTheHudTurnsAHeldMaterialIntoExperience) {
    // More than the five units the longest hold uses up, so the stock can't run out first.
    constexpr int kHeld = 20;
    onEngineStart = [](engine::Engine& engine) {
        auto given = std::make_shared<bool>(false);
        engine.AddHook(engine::FramePhase::EndFrame, [given] {
            // The inventory is filled once, as soon as the map state exists. Filling it every
            // frame would hide the units the exchange takes away.
            if (*given || game::DataWrapperInfo::CurrentMap() == nullptr) return;
            *given = true;
            for (const game::MaterialData& row : game::ConfigWrapperItem::GetAllMaterialData())
                game::DataWrapperItem::AddItem(row.id, kHeld, false);
        });
    };
    std::string id;
    std::optional<engine::Vector2> exchange;
    bool tabShown = false;
    int toExp = -1;
    // Runs in each of the three plays and refreshes the material's id, its toExp and the button's
    // position.
    auto look = [&](engine::Engine&) {
        if (auto* info = game::InfoInventory::Instance(); info && info->gameObject()->activeInHierarchy()) {
            id = info->id;
            if (const game::MaterialData* row = game::ConfigWrapperItem::GetMaterialData(id))
                toExp = row->toExp;
            // The button's position is taken from the running game, so the later scripts can tap
            // and hold there by coordinates.
            exchange = game::SimulationScript::InterfaceScreenPoint("ExchangePanel/ButtonExchange");
        }
        if (auto* storage = game::InventoryUI::ExistingInstance())
            tabShown = storage->tab[0].Get()->activeSelf();
        return true;
    };
    // Each Play starts a new game, so the steps that open the info box are repeated at the head of
    // every script.
    const std::string open = "wait 5\ntapui PanelBot/Bag\nwait 1\nsummary\ntapui EleInventoryUI\nwait 0.2\n";
    ASSERT_TRUE(Play(open + "summary\n", look)) << error;
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_NE(summaries[0]["popups"].dump().find("InventoryUI"), std::string::npos) << summaries[0]["popups"];
    EXPECT_TRUE(tabShown) << "the first tab, in unlock order";
    ASSERT_FALSE(id.empty()) << "the first cell opens its info box";
    ASSERT_TRUE(exchange.has_value());
    // Rejects both the initial -1, left when no row was found, and 0, with which the experience
    // check below would prove nothing.
    ASSERT_GT(toExp, 0) << id;
    // The baseline comes from the first game. It can be compared with the second because both play
    // the same opening on the same start.
    const int before = summaries[1]["exp"].get<int>();

    summaries.clear();
    const std::string tap = "tap " + std::to_string(static_cast<int>(exchange->x)) + " " +
                            std::to_string(static_cast<int>(exchange->y)) + "\nwait 0.2\nsummary\n";
    ASSERT_TRUE(Play(open + tap, look)) << error;
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1]["items"].value(id, 0), kHeld - 1);
    // If the exchange raised the level, the experience can't be compared by simple addition, so
    // the check applies only when the level stayed the same.
    if (summaries[1]["level"] == summaries[0]["level"]) {
        EXPECT_EQ(summaries[1]["exp"].get<int>(), before + toExp) << "one unit, its toExp";
    }

    summaries.clear();
    // Released at 1.25 seconds, halfway between the fifth exchange at 1.2 and the next step at
    // 1.3, so a frame more or less doesn't change the count.
    const std::string hold = "hold " + std::to_string(static_cast<int>(exchange->x)) + " " +
                             std::to_string(static_cast<int>(exchange->y)) + " 1.25\nwait 0.5\nsummary\n";
    ASSERT_TRUE(Play(open + hold, look)) << error;
    ASSERT_EQ(summaries.size(), 2u);
    // Exchanges start at 0.8 seconds and repeat every 0.1, which makes five by the release and
    // leaves 20 - 5 = 15 units.
    EXPECT_EQ(summaries[1]["items"].value(id, 0), kHeld - 5) << "at 0.8, 0.9, 1.0, 1.1 and 1.2 s";
}

} // namespace
