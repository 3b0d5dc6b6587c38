// The daily-quest manager: when it draws, what a draw holds, what the kinds count and require, and the
// cloud copy that arrives while it waits for level 5.
#include "DailyQuestFixture.h"

#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/progress/DataWrapperQuest.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/PlayerPrefs.h"
#include "progression/daily/DailyQuestClock.h"

#include <set>

using namespace game;
using Type = ZelMessageType;

namespace {

// Drives the manager through the saved record, the message bus and a clock the test moves, then
// checks the saved quests and who is listening. Most tests boot, set the level and then start the
// clock, because the manager waits for the clock and then for level 5 before it draws. Tests that
// swap the active list by hand call InitQuests when the new kinds have to listen. Times are in
// seconds, and kAccessorNow stands at the start of a UTC day, so ten seconds earlier is already
// yesterday.
constexpr std::int32_t kDay = 86400;

// Gives the tests below their suite name and adds nothing to the fixture.
class DailyQuests : public testsupport::DailyQuestFixture {};

// The level is already high enough before the clock starts, so the missing server time is the one
// thing holding the draw back.
TEST_F(DailyQuests, AFirstStartAtLevelFiveDrawsFiveOnceTheClockIsSet) {
    Boot();
    DataWrapperInfo::SetLevel(5);
    // A full second is four times the quarter second StartClock allows the manager to notice the
    // time, so an empty list here is not just a poll that has yet to happen.
    engine.RunSeconds(1);
    EXPECT_TRUE(Active().empty()) << "no draw before the clock is set";
    StartClock(testsupport::kAccessorNow);
    EXPECT_EQ(daily->phase(), DailyQuestController::Phase::Running);
    EXPECT_EQ(Active().size(), 5u);
    EXPECT_EQ(Data().dailyQuestState.timeStampInit, TimeManager::UnixTimeNow());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level_start_day"), 5);
}

TEST_F(DailyQuests, BelowLevelFiveNothingIsDrawnUntilTheLevelUpToFive) {
    Boot();
    // Other managers may listen for level-ups too, so the test compares with this starting count
    // and not with zero. One more means the daily manager is waiting.
    const std::size_t others = bus->SubscriberCount(Type::OnLevelUp);
    DataWrapperInfo::SetLevel(4);
    StartClock(testsupport::kAccessorNow);
    EXPECT_EQ(daily->phase(), DailyQuestController::Phase::WaitingForLevel);
    EXPECT_EQ(bus->SubscriberCount(Type::OnLevelUp), others + 1);
    EXPECT_TRUE(Active().empty());
    // The message is real but the level is still 4, so this checks that the handler looks at the
    // level and does not draw on any level-up.
    LevelUpTo(4);
    EXPECT_TRUE(Active().empty()) << "a level-up below five";
    LevelUpTo(5);
    EXPECT_EQ(Active().size(), 5u);
    // The manager stops listening once it has drawn; a subscription left behind could replace the
    // day's quests at a later level-up.
    EXPECT_EQ(bus->SubscriberCount(Type::OnLevelUp), others);
}

TEST_F(DailyQuests, TheDrawTakesGroupFivesPickFirstOrAFifthFromARandomGroup) {
    Boot();
    DataWrapperInfo::SetLevel(5);
    StartClock(testsupport::kAccessorNow);
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"dq_33", "dq_01", "dq_03", "dq_04", "dq_05"}));

    // Completed once, group 5's kind is locked: one per group 1 to 4 and a repeat of group 3's (the group
    // drawn is 3). Level 8 unlocks a second kind in group 1, drawn by index 1; group 2's second kind has no
    // sheet row, so index 1 there still gives the first.
    DataWrapperQuest::CompleteDailyQuest("dq_33");
    DataWrapperInfo::SetLevel(8);
    // Read in order: 1 takes dq_02 in group 1, 1 falls back to dq_03 in group 2, the two zeros
    // take dq_04 and dq_05, 3 chooses group 3 for the fifth quest, and the last 0 takes dq_04
    // again.
    random.draws = {1, 1, 0, 0, 3, 0};
    // The script is rewound because the draw at the start may already have moved the read
    // position.
    random.next = 0;
    daily->ResetDailyQuest();
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"dq_02", "dq_03", "dq_04", "dq_05", "dq_04"}));
    for (const auto& entry : Active())
        EXPECT_TRUE(entry.progress == 0 && !entry.hasReceiveReward) << entry.id;
}

TEST_F(DailyQuests, KindsCountTheirMessageByItsAmount) {
    Boot();
    DataWrapperInfo::SetLevel(8);
    StartClock(testsupport::kAccessorNow);
    // Replaces the draw with one entry for each kind under test, including both kinds of group 1.
    // InitQuests then has to run so that the kinds of this new list are listening.
    Active() = {DailyQuestElementState("dq_01"), DailyQuestElementState("dq_02"),
                DailyQuestElementState("dq_03"), DailyQuestElementState("dq_04"),
                DailyQuestElementState("dq_05")};
    daily->InitQuests();
    Listen(Type::OnProgressDailyQuest);

    struct Case {
        Message message;
        const char* quest;
        int added; // 0: nothing counts
    };
    // The entries share running totals: dq_05 gains 5 from an id that reads as a number, then 1
    // from one that does not, and ends at 6. dq_04 requires 2 but is given 4, and all 4 count, so
    // progress is not capped at the requirement.
    const std::vector<Case> cases = {
        {Message::Of<Type::OnReceiveItem>({"m_01", 3, false}), "dq_03", 3},
        {Message::Of<Type::OnReceiveItem>({"m_02", 3, false}), "dq_03", 0},
        {Message::Of<Type::OnReceiveItem>({"m_01", 2, true}), "dq_03", 0}, // handed back, not earned
        {Message::Of<Type::OnMiningResource>({"r_101"}), "dq_02", 1},      // no amount: one
        {Message::Of<Type::OnStartCrafting>({"p_01", 2}), "dq_01", 2},
        {Message::Of<Type::OnStartCrafting>({"t_02", 4}), "dq_04", 4},
        {Message::Of<Type::OnStartCrafting>({"t_03", 4}), "dq_04", 0},
        {Message::Of<Type::OnCompleteTutorial>({"5"}), "dq_05", 5},
        {Message::Of<Type::OnCompleteTutorial>({"tut_a"}), "dq_05", 1},
    };
    for (const Case& c : cases) {
        // Differences are compared, since progress and recorded messages carry over from one case
        // to the next.
        const int before = DailyQuestController::GetDailyQuestProgress(c.quest)->progress;
        const std::size_t heard = recorder.received.size();
        bus->SendMessage(c.message);
        EXPECT_EQ(DailyQuestController::GetDailyQuestProgress(c.quest)->progress - before, c.added)
            << ZelMessageTypeName(c.message.type) << " for " << c.quest;
        // Has to be fatal: when nothing was recorded, the call to back() below would read from an
        // empty list.
        ASSERT_EQ(recorder.received.size() - heard, c.added > 0 ? 1u : 0u) << c.quest;
        if (c.added > 0) {
            const auto& progress = recorder.received.back().Payload<Type::OnProgressDailyQuest>();
            EXPECT_EQ(progress.id, c.quest);
            EXPECT_EQ(progress.amount, c.added);
        }
    }
}

TEST_F(DailyQuests, ALoadedKindListensOnceAndAClaimedOrMissingQuestCountsNothing) {
    Boot();
    DataWrapperInfo::SetLevel(5);
    StartClock(testsupport::kAccessorNow);
    // Counted after the draw, so dq_03's own subscription is already included and a second one
    // would show.
    const std::size_t listeners = bus->SubscriberCount(Type::OnReceiveItem);
    daily->InitQuests();
    daily->InitQuests();
    EXPECT_EQ(bus->SubscriberCount(Type::OnReceiveItem), listeners);
    Active() = {DailyQuestElementState("dq_01")};
    Listen(Type::OnProgressDailyQuest);
    // Calls the kind directly, without the bus, so the silence comes from the missing entry and
    // not from a missing listener.
    Kind("dq_03").Progressing(4);
    EXPECT_TRUE(recorder.received.empty()) << "no entry of the kind today";
}

TEST_F(DailyQuests, RequirementsFrozenAtTheDrawAndDoubledForEarlierPayersInGroupFour) {
    Boot();
    DataWrapperInfo::SetLevel(10);
    StartClock(testsupport::kAccessorNow);
    const DailyQuestSOBase& payers = Kind("dq_05");
    EXPECT_EQ(payers.GetRequirementCount(), 20);
    DataWrapperIAP::BuyIAP("pack_1");
    // One minute past kAccessorNow falls on the same UTC day as the clock, so the requirement
    // stays at the sheet's 20.
    PlayerPrefController::SetFirstIAPTimestamp(testsupport::kAccessorNow + 60);
    EXPECT_EQ(payers.GetRequirementCount(), 20) << "bought today";
    // A whole day earlier makes the player an earlier payer, and 20 becomes 40. dq_03, in group 2,
    // keeps its 10.
    PlayerPrefController::SetFirstIAPTimestamp(testsupport::kAccessorNow - kDay);
    EXPECT_EQ(payers.GetRequirementCount(), 40) << "bought on an earlier day";
    EXPECT_EQ(Kind("dq_03").GetRequirementCount(), 10) << "another group";

    DailyQuestSONoID level;
    level.id = DailyQuestSOBase::LEVEL_QUEST;
    level.groupId = 4;
    EXPECT_EQ(level.GetRequirementCount(), 336);
    // The level changes without a new draw, so a requirement worked out from the current level
    // would move away from 336 here.
    DataWrapperInfo::SetLevel(20);
    EXPECT_EQ(level.GetRequirementCount(), 336) << "the level of the draw";
}

TEST_F(DailyQuests, TheOnceQuestIsOfferedUntilCompletedOnce) {
    Boot();
    DataWrapperInfo::SetLevel(5);
    StartClock(testsupport::kAccessorNow);
    EXPECT_TRUE(Kind("dq_33").IsUnlock());
    // The level stays at 5 throughout, so the completion is the one change that can lock the kind.
    DataWrapperQuest::CompleteDailyQuest("dq_33");
    EXPECT_FALSE(Kind("dq_33").IsUnlock());
}

TEST_F(DailyQuests, SavedQuestsOfTodayStayAndStaleOrYesterdaysAreDrawnAgain) {
    struct Case {
        const char* name;
        std::vector<std::string> saved;
        std::int32_t drawnAt;
        bool kept;
    };
    // The saved order differs from what a draw gives and repeats dq_05, so a kept list cannot be
    // mistaken for a new one. In the last case a single id missing from the catalogue discards the
    // whole list, although its time is today's.
    const Case cases[] = {
        {"today", {"dq_05", "dq_04", "dq_03", "dq_01", "dq_05"}, testsupport::kAccessorNow + 10, true},
        {"yesterday", {"dq_05", "dq_04", "dq_03", "dq_01", "dq_05"}, testsupport::kAccessorNow - 10, false},
        {"a kind no longer offered",
         {"dq_05", "dq_99", "dq_03", "dq_01", "dq_05"},
         testsupport::kAccessorNow + 10,
         false},
    };
    Boot();
    DataWrapperInfo::SetLevel(5);
    StartClock(testsupport::kAccessorNow + 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::DailyQuestState state;
        state.timeStampInit = c.drawnAt;
        for (const std::string& id : c.saved)
            state.activeQuests.emplace_back(id);
        // A mark on the first entry: a kept list still has the 7, while a redraw would start from
        // zero.
        state.activeQuests[0].progress = 7;
        // Overwrites the whole record, so whatever the previous case drew has no effect on this
        // one.
        Data().dailyQuestState = state;
        // A start of the game over this saved record, with the clock already set.
        daily->Initialize();
        engine.RunSeconds(0.25);
        if (c.kept) {
            EXPECT_EQ(ActiveIds(), c.saved);
            EXPECT_EQ(Active()[0].progress, 7);
        } else {
            EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"dq_33", "dq_01", "dq_03", "dq_04", "dq_05"}));
        }
    }
}

TEST_F(DailyQuests, ACloudCopyAtLevelFiveDuringTheWaitKeepsItsQuestsThroughTheNextLevelUpAndMidnightDraws) {
    Boot();
    const std::size_t others = bus->SubscriberCount(Type::OnLevelUp);
    DataWrapperInfo::SetLevel(4);
    // Thirty seconds before midnight, so the 40 seconds run at the end cross into the next day.
    StartClock(testsupport::kAccessorNow + kDay - 30);
    ASSERT_EQ(daily->phase(), DailyQuestController::Phase::WaitingForLevel);

    // The copy: level 5, today's quests with progress.
    DataWrapperInfo::SetLevel(5);
    // A reference to the saved record itself, so the checks further down see what the manager does
    // to it.
    auto& state = Data().dailyQuestState;
    state.timeStampInit = testsupport::kAccessorNow + 5;
    state.activeQuests = {DailyQuestElementState("dq_05"), DailyQuestElementState("dq_04"),
                          DailyQuestElementState("dq_03"), DailyQuestElementState("dq_01"),
                          DailyQuestElementState("dq_05")};
    // Entry 2 is dq_03, so the single m_01 received below takes it from 6 to 7.
    state.activeQuests[2].progress = 6;
    // Announces the replaced data with no level-up message, so the manager has to check the level
    // again here to end its wait.
    bus->SendMessage(Message::Of<Type::OnReplaceData>());
    EXPECT_EQ(daily->phase(), DailyQuestController::Phase::Running);
    EXPECT_EQ(bus->SubscriberCount(Type::OnLevelUp), others);
    bus->SendMessage(Message::Of<Type::OnReceiveItem>({"m_01", 1, false}));
    EXPECT_EQ(state.activeQuests[2].progress, 7) << "the copy's kinds listen";

    // If the manager were still waiting for a level-up, this one would draw a new list and lose
    // the 7 and the copy's time.
    LevelUpTo(6);
    EXPECT_EQ(state.activeQuests[2].progress, 7) << "the level-up kept the day's quests";
    EXPECT_EQ(state.timeStampInit, testsupport::kAccessorNow + 5);

    engine.RunSeconds(40); // past midnight
    EXPECT_EQ(daily->newDays(), 1);
    EXPECT_TRUE(DailyQuestClock::SameUtcDay(state.timeStampInit, testsupport::kAccessorNow + kDay));
    EXPECT_EQ(ActiveIds(), (std::vector<std::string>{"dq_33", "dq_01", "dq_03", "dq_04", "dq_05"}));
}

TEST_F(DailyQuests, ShippedCatalogueHasAKindForEveryGroupFromLevelFiveAndASheetRowForEachKind) {
    sheets.erase("ConfigDailyQuests"); // the shipped sheet
    Boot();
    DataWrapperInfo::SetLevel(5);
    // Reads the shipped kinds and not the fixture's small catalogue; IsUnlock below is then judged
    // at level 5.
    const DailyQuestKinds kinds = DailyQuestCatalogue::LoadShipped();
    ASSERT_FALSE(kinds.empty());
    std::set<int> unlocked;
    bool groupFive = false;
    for (const auto& kind : kinds) {
        EXPECT_NE(DailyQuestController::GetDailyQuestData(kind->id), nullptr) << kind->id;
        EXPECT_NE(kind->messageType, Type::None) << kind->id;
        if (kind->groupId == 5) groupFive = true;
        // Group 5 is left out of this set because it just has to exist, whereas a draw at level 5
        // needs an unlocked kind in each of groups 1 to 4.
        if (kind->groupId >= 1 && kind->groupId <= 4 && kind->IsUnlock()) unlocked.insert(kind->groupId);
    }
    EXPECT_TRUE(groupFive);
    EXPECT_EQ(unlocked, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(DailyQuests, ACatalogueKindOfUnknownClassOrMessageIsLeftOut) {
    const auto kinds = DailyQuestCatalogue::Parse(R"([
        {"id":"dq_01","kind":"DailyQuestSONoID","groupId":1,"messageType":"OnBuildHouse"},
        {"id":"dq_02","kind":"DailyQuestSOMystery","groupId":1,"messageType":"OnBuildHouse"},
        {"id":"dq_03","kind":"DailyQuestSONoID","groupId":1,"messageType":"OnNothing"},
        {"id":"dq_01","kind":"DailyQuestSONoID","groupId":2,"messageType":"OnBuildHouse"}])");
    ASSERT_TRUE(kinds);
    // Of four entries one remains: the unknown class, the unknown message and the repeated id are
    // each dropped without failing the rest.
    ASSERT_EQ(kinds->size(), 1u);
    // Group 1 shows that the first dq_01 was kept and the later one, in group 2, ignored.
    EXPECT_EQ((*kinds)[0]->groupId, 1);
    // A lone object where a list is expected fails the whole parse, unlike a bad entry inside a
    // list.
    EXPECT_FALSE(DailyQuestCatalogue::Parse(R"({"id":"dq_01"})"));
}

} // namespace
