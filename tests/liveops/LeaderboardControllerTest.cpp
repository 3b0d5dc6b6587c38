// The ranking-event manager's start: one level-up subscription however often it starts, the remote switch,
// the saved running events, and the second start after a cloud copy replaced the saved state.
#include "data/AccessorFixture.h"

#include "data/records/saved/EventState.h"
#include "liveops/events/LeaderboardController.h"

using namespace game;

namespace {

// Boots the saved data with the board behind it, starts the board again in several ways and counts
// the level-up subscribers on the bus. The counts are compared with one taken after the boot,
// because others may listen to the same message. StartEvent puts an event into the saved state,
// and the board has to take it up at its next start. Each test ends with a save and a reload.
class Leaderboard : public testsupport::AccessorFixture {
protected:
    // The board starts in the group after the saved data, as in the splash scene.
    void BootWithBoard() {
        board = std::make_shared<LeaderboardController>();
        lastGroup = {board};
        Boot();
    }
    // The id is derived from the trigger point, so two different trigger points give two events:
    // level9 becomes e_level9.
    static EventState Event(const std::string& triggerPoint) {
        EventState state;
        state.id = "e_" + triggerPoint;
        state.triggerPoint = triggerPoint;
        return state;
    }
    std::shared_ptr<LeaderboardController> board;
};

TEST_F(Leaderboard, StartingAgainLeavesOneLevelUpSubscriptionAndTakesUpTheSavedEvents) {
    BootWithBoard();
    ASSERT_TRUE(board->IsListening()) << "the remote switch is on unless the configuration says 0";
    const std::size_t subscribed = bus->SubscriberCount(ZelMessageType::OnLevelUp);
    DataWrapperEvent::StartEvent(Event("level9"));
    DataWrapperEvent::StartEvent(Event("level7"));
    board->Initialize();
    board->Initialize();
    EXPECT_TRUE(board->IsListening());
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnLevelUp), subscribed);
    // The order is the one in which the events were started, 9 before 7, not a sorted one.
    EXPECT_EQ(board->RunningTriggerPoints(), (std::vector<std::string>{"level9", "level7"}));
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(Leaderboard, WithTheSwitchOffTheBoardIdlesUnlessAnEventIsSaved) {
    // The switch has to be in place before the boot, which starts the board.
    sheets["should_enable_event"] = "0";
    BootWithBoard();
    EXPECT_FALSE(board->IsListening());
    // The board is not listening yet, so this count is the others' alone, and the later + 1 is the
    // board.
    const std::size_t others = bus->SubscriberCount(ZelMessageType::OnLevelUp);
    board->Initialize();
    EXPECT_FALSE(board->IsListening());
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnLevelUp), others);

    DataWrapperEvent::StartEvent(Event("level8"));
    board->Initialize();
    EXPECT_TRUE(board->IsListening());
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnLevelUp), others + 1);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(Leaderboard, ACloudCopyReplacingTheSavedStateStartsTheBoardAgainOnTheNewRecord) {
    BootWithBoard();
    ASSERT_TRUE(board->RunningTriggerPoints().empty());
    const std::size_t subscribed = bus->SubscriberCount(ZelMessageType::OnLevelUp);
    GameData fromCloud;
    fromCloud.activeEvents = {Event("level12")};
    fromCloud.maps.push_back(std::make_shared<MapState>(MapState::CreateNew(1)));
    // Initialize is not called here: replacing the data has to restart the board by itself, and
    // without leaving its old subscription behind, hence the unchanged count.
    controller->ReplaceData(fromCloud);
    EXPECT_EQ(board->RunningTriggerPoints(), std::vector<std::string>{"level12"});
    EXPECT_TRUE(board->IsListening());
    EXPECT_EQ(bus->SubscriberCount(ZelMessageType::OnLevelUp), subscribed);
    Save();
    ExpectReloadGivesSameState();
}

} // namespace
