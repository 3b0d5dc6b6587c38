// The back button (Escape in the runner and the window) closes the topmost popup, one a press; with no
// popup open it does nothing.
#include "app/shell/Simulation.h"
#include "data/ShippedContentFixture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ui/panels/buildmenu/BuildingUI.h"
#include "ui/panels/inventory/InventoryUI.h"

#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Plays a script that opens two popups and presses Escape zero to three times, then compares which
// popups are still open. The drive callback copies the popup, quit and scene state out of the
// running engine into locals, which are checked once Run has returned.
class BackButton : public testsupport::NeedsShippedContent, public ::testing::Test {};

// A popup that has no instance counts as closed, the same as one whose object is inactive.
template <class Popup> bool IsOpen() {
    Popup* popup = Popup::ExistingInstance();
    return popup != nullptr && popup->gameObject()->activeSelf();
}
} // namespace

TEST_F(BackButton, ClosesTheTopPopupOneAPressAndDoesNothingWithoutOne) {
    struct Case {
        const char* script;
        bool storageOpen;
        bool menuOpen;
    };
    // The storage opens first and the building menu over it, so one Escape leaves storage open and
    // the menu closed, and a second closes both. A third finds no popup left.
    const std::string open = "wait 5\npopup InventoryUI\nwait 1\npopup BuildingUI\nwait 1\n";
    for (const Case& c :
         {Case{"", true, true}, Case{"key Escape\nwait 1\n", true, false},
          Case{"key Escape\nwait 1\nkey Escape\nwait 1\n", false, false},
          Case{"key Escape\nwait 1\nkey Escape\nwait 1\nkey Escape\nwait 1\n", false, false}}) {
        testsupport::ScriptFile script(open + c.script);
        game::SimulationOptions options;
        options.scriptFile = script.path.string();
        options.utcStart = 1767225600;
        // quit starts as true, so the check below fails if the callback never runs; the two popup
        // flags alone would pass the cases that expect both closed.
        bool storage = false, menu = false, quit = true;
        std::string scene;
        options.drive = [&](engine::Engine& engine, std::string&) {
            storage = IsOpen<game::InventoryUI>();
            menu = IsOpen<game::BuildingUI>();
            quit = engine.quitRequested();
            // Without an active scene the name stays empty and fails the comparison with MAP_1,
            // rather than dereferencing null.
            scene = engine.activeScene() ? engine.activeScene()->name() : "";
            return true;
        };
        game::Simulation simulation(options);
        ASSERT_TRUE(simulation.Run()) << simulation.error();
        EXPECT_EQ(storage, c.storageOpen) << c.script;
        EXPECT_EQ(menu, c.menuOpen) << c.script;
        EXPECT_FALSE(quit) << "the back button never quits the game";
        EXPECT_EQ(scene, "MAP_1") << c.script;
    }
}
