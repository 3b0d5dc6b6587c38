// The testers' cheat panel in the island scene: hidden until the device is known to be a tester, gone on
// other devices, and working from its own buttons.
#include "IslandFixture.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "devtools/CheatButton.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/services/CloudRemoteConfig.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "platform/FirebaseServiceController.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

// Searches depth first, the root included, and returns the first match in child order, or null. It
// does not look at the active state, so hidden objects are found too, and a name used twice yields
// the earlier one.
engine::GameObject* FindBelow(engine::GameObject* root, const std::string& name) {
    if (root->name() == name) return root;
    for (const auto& child : root->children())
        if (engine::GameObject* found = FindBelow(child.get(), name)) return found;
    return nullptr;
}

class IslandCheatPanelTest : public testsupport::IslandFixture {
protected:
    // The services answer only when the test decides: a held fetch keeps them from becoming ready alone.
    IslandCheatPanelTest() { engine::CloudRemoteConfig::Current().HoldFetches(true); }
    // The tester flag is static and outlives the fixture, so a test that sets it would otherwise
    // pass it on to the next one.
    ~IslandCheatPanelTest() override { FirebaseServiceController::isTester = false; }

    // Gives null for no panel and also for more than one, so the null checks in the tests catch a
    // doubled panel as well.
    CheatButton* Panel() const {
        const auto panels = engine.FindObjectsOfType<CheatButton>(true);
        return panels.size() == 1 ? panels.front() : nullptr;
    }
    // The services report ready, with the device on the tester list or not.
    void Decide(bool tester) {
        // Both flags are set before a frame runs, so the panel cannot see the services ready with
        // an old tester answer. The frames after that give it time to react.
        FirebaseServiceController::isTester = tester;
        FirebaseServiceController* services = FirebaseServiceController::Instance();
        ASSERT_NE(services, nullptr);
        services->hasCompleteInitFirebase = true;
        Frames(3);
    }
    // Runs the button's listeners directly, without a pointer event. The check for an active
    // object therefore stands in for "the player could see it". A failed ASSERT leaves only this
    // helper, and the calling test continues.
    static void Press(engine::GameObject* root, const std::string& name) {
        engine::GameObject* found = FindBelow(root, name);
        ASSERT_NE(found, nullptr) << name;
        ASSERT_TRUE(found->activeInHierarchy()) << name;
        found->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(IslandCheatPanelTest, OnATesterDeviceThePanelOpensAndItsCheatsWork) {
    RunToIsland();
    engine.RunSeconds(3);
    CheatButton* panel = Panel();
    ASSERT_NE(panel, nullptr) << "the island scene holds the panel";
    ASSERT_NE(panel->testerView.Get(), nullptr);
    // The state before the answer is checked first; without it the test could not tell a panel
    // that waits from one that is shown at once.
    EXPECT_FALSE(panel->testerView->activeSelf()) << "nothing shows before the services answer";

    Decide(true);
    EXPECT_TRUE(panel->enabled());
    EXPECT_TRUE(panel->testerView->activeSelf());
    engine::GameObject* view = panel->testerView.Get();
    Press(view, "BtnCheat");
    EXPECT_TRUE(FindBelow(view, "Sheet")->activeSelf()) << "the button opens the sheet";
    panel->inputFieldGem->SetText("321");
    // The listener takes the amount from the input field, so the text has to be set first. The
    // amount replaces the gems and is not added: 321 typed gives exactly 321.
    Press(view, "BtnSetGem");
    EXPECT_EQ(DataWrapperItem::Gem(), 321);

    Press(view, "BtnClose");
    EXPECT_FALSE(FindBelow(view, "Sheet")->activeSelf());
}

TEST_F(IslandCheatPanelTest, OnAnyOtherDeviceThePanelIsGone) {
    RunToIsland();
    engine.RunSeconds(3);
    CheatButton* panel = Panel();
    ASSERT_NE(panel, nullptr);
    Decide(false);
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
    // The gems are noted after the decision, and the handler is called directly because its button
    // can no longer be pressed. This checks that hiding the panel is not the only thing that stops
    // a cheat.
    const int gems = DataWrapperItem::Gem();
    panel->inputFieldGem->SetText("999");
    panel->OnClickSetGem();
    EXPECT_EQ(DataWrapperItem::Gem(), gems) << "no cheat works";
}

} // namespace
