// The queue bubbles over crafting and salvage buildings: time left, when they show, which panel.
#include "objects/buildings/production/HarvestTool.h"
#include "core/clock/TimeManager.h"
#include "ui/InterfaceFixture.h"

using namespace game;

namespace {

// Binds a bubble to one queue entry at a time and checks what it derives from that entry's start
// stamp and the tool's craft time. The stamps are set relative to now, so an entry can be waiting,
// running or done without any real waiting.
class HarvestToolTest : public testsupport::InterfaceFixture {
protected:
    HarvestToolTest() {
        // Set before Boot() so that the configuration is read with these two tools. Craft times
        // are in minutes: 5 gives 300 s.
        sheets["ConfigTools"] = R"([{"id":"t_01","craftTime":5,"unlockLevel":1,"requirements":[]},
            {"id":"t_02","craftTime":400000000,"unlockLevel":1,"requirements":[]}])";
        Boot();
        LoadIsland({}, {}, [this] {
            auto* go = UiNode("Bubble", nullptr);
            bubble = go->AddComponent<HarvestTool>();
            bubble->panelActive = UiNode("Active", go);
            bubble->panelComplete = UiNode("Complete", go);
            bubble->textTime = UiNode("Time", go)->AddComponent<engine::Text>();
        });
    }
    HarvestTool* bubble = nullptr;
};

TEST_F(HarvestToolTest, ABubbleShowsFromTheStartWithTheTimeLeftThenTheDonePanel) {
    const int now = TimeManager::UnixTimeNow();
    ToolState waiting("t_01", now + 60); // queued behind another entry
    bubble->Init(&waiting);
    bubble->UpdateStatus();
    EXPECT_FALSE(bubble->gameObject()->activeSelf()) << "not started yet";
    // Computed even while the bubble is hidden: 60 s until the start plus 300 s of crafting.
    EXPECT_EQ(bubble->GetTimeRemain(), 360);

    ToolState running("t_01", now - 100);
    bubble->Init(&running);
    bubble->UpdateStatus();
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    // 300 s of crafting less the 100 s already past, shown below as 3 minutes and 20 seconds.
    EXPECT_EQ(bubble->GetTimeRemain(), 200);
    EXPECT_TRUE(bubble->panelActive.Get()->activeSelf());
    EXPECT_FALSE(bubble->panelComplete.Get()->activeSelf());
    EXPECT_EQ(bubble->textTime.Get()->text, "03m 20s");

    ToolState done("t_01", now - 1000);
    bubble->Init(&done);
    bubble->UpdateStatus();
    // The work ended 700 s ago, and the time left stops at 0 and does not go negative.
    EXPECT_EQ(bubble->GetTimeRemain(), 0);
    EXPECT_FALSE(bubble->panelActive.Get()->activeSelf());
    EXPECT_TRUE(bubble->panelComplete.Get()->activeSelf());

    bubble->Hide();
    EXPECT_EQ(bubble->GetTimeRemain(), 0);
    EXPECT_EQ(bubble->TimeComplete(), TimeManager::UnixTimeNow()) << "unbound: now";
    // Switched on by hand, so that the next call has something to hide.
    bubble->gameObject()->SetActive(true);
    bubble->UpdateStatus();
    EXPECT_FALSE(bubble->gameObject()->activeSelf()) << "unbound bubbles stay hidden";
}

TEST_F(HarvestToolTest, AnOverlongCraftTimeIsCappedInsteadOfWrappingAround) {
    // 400000000 minutes are 24000000000 s, far beyond a 32-bit int, where the value would wrap to
    // -1769803776 and the work would look finished.
    ToolState entry("t_02", TimeManager::UnixTimeNow());
    bubble->Init(&entry);
    EXPECT_EQ(bubble->GetTimeRemain(), HarvestTool::MAX_TIME_REMAIN);
    EXPECT_GT(bubble->TimeComplete(), TimeManager::UnixTimeNow());
}

} // namespace
