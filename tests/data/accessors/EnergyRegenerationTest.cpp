// Energy regeneration: the catch-up for the time the game was closed, one unit per 120 s, the full bar, a
// clock moved back, and no grant before the server time.
#include "SaveFixture.h"

using namespace game;

namespace {

struct DataChangeCounter : IMessageHandle {
    int withTrue = 0;
    void Handle(const Message& m) override {
        if (m.Payload<ZelMessageType::OnDataChange>().instant) ++withTrue;
    }
};

class EnergyRegenerationTest : public testsupport::SaveFixture {
protected:
    // A kept save with `energy` units and the count's stamp `ago` seconds before the clock's time, then the
    // boot.
    void BootWith(int energy, int ago, bool withClock = true) {
        if (withClock) StartClock();
        now = withClock ? TimeManager::UnixTimeNow() : testsupport::kNow;
        GameData save = KeptSave();
        save.inventory = {CountObject("ss_000", energy)};
        save.energyAddTimeStamp = now - ago;
        WriteGameData(save);
        Boot();
        ASSERT_EQ(DataWrapperInfo::MaxEnergy(), 100)
            << "the shipped base of an island without energy buildings";
    }
    int Stamp() { return Data().energyAddTimeStamp; }

    int32_t now = 0;
};

TEST_F(EnergyRegenerationTest, TheCatchUpGrantsTheUnitsOfTheTimeAwayAndTheNextFollowsOnTime) {
    BootWith(90, 1000);
    EXPECT_EQ(DataWrapperItem::Energy(), 98);
    EXPECT_EQ(Stamp(), now - 1000 + 960);
    EXPECT_EQ(DataWrapperInfo::EnergyCoolDown(), 80);
    engine.RunSeconds(78.5);
    EXPECT_EQ(DataWrapperItem::Energy(), 98);
    engine.RunSeconds(2.0);
    EXPECT_EQ(DataWrapperItem::Energy(), 99);
    // The grant marks the record (not the island) for saving; the saver writes it at once after its interval.
    controller->WaitForPendingWrites();
    EXPECT_EQ(ReadSave<GameData>("data.dat")->inventory[0].count, 99);
    EXPECT_FALSE(engine::DataFolder::Exists("MAP_1.dat"));
    engine.RunSeconds(1.0);
    EXPECT_EQ(DataWrapperInfo::EnergyCoolDown(), 120 - (TimeManager::UnixTimeNow() - Stamp()));
}

TEST_F(EnergyRegenerationTest, AFullBarGrantsNothingAndKeepsTheCountFromStarting) {
    BootWith(100, 1000);
    EXPECT_EQ(DataWrapperItem::Energy(), 100);
    for (int second = 0; second < 3; ++second) {
        engine.RunSeconds(1.0);
        EXPECT_EQ(Stamp(), TimeManager::UnixTimeNow()) << second;
    }
    EXPECT_EQ(DataWrapperItem::Energy(), 100);
}

TEST_F(EnergyRegenerationTest, AStampInTheFutureGrantsNothingUntilTheClockPassesIt) {
    BootWith(50, -300);
    engine.RunSeconds(10);
    EXPECT_EQ(DataWrapperItem::Energy(), 50);
    const int32_t stamp = Stamp();
    EXPECT_EQ(stamp, now + 300);
    SetNow(stamp + 110);
    engine.RunSeconds(1.5);
    EXPECT_EQ(DataWrapperItem::Energy(), 50);
    SetNow(stamp + 125);
    engine.RunSeconds(1.5);
    EXPECT_EQ(DataWrapperItem::Energy(), 51);
    EXPECT_EQ(Stamp(), stamp + 120);
}

TEST_F(EnergyRegenerationTest, NothingIsGrantedBeforeTheServerTimeArrives) {
    BootWith(50, 100000, false);
    engine.RunSeconds(5);
    EXPECT_EQ(DataWrapperItem::Energy(), 50);
    EXPECT_EQ(Stamp(), testsupport::kNow - 100000);
    StartClock(testsupport::kNow);
    engine.RunSeconds(1);
    EXPECT_EQ(DataWrapperItem::Energy(), 100) << "the catch-up fills the bar";
}

TEST_F(EnergyRegenerationTest, ALargeGapWhilePlayingGrantsItAllAndAnnouncesIt) {
    BootWith(50, 0);
    DataChangeCounter counter;
    bus->AddSubscriber(ZelMessageType::OnDataChange, &counter);
    // The island scene replaces the splash: regeneration goes on.
    engine.RegisterScene("MAP_1", [] {});
    engine.LoadScene("MAP_1");
    engine.RunSeconds(1);
    SetNow(now + 600);
    engine.RunSeconds(1.5);
    EXPECT_EQ(DataWrapperItem::Energy(), 55);
    EXPECT_EQ(counter.withTrue, 1);
    EXPECT_LE(Stamp(), TimeManager::UnixTimeNow());
    bus->RemoveSubscriber(ZelMessageType::OnDataChange, &counter);
}

} // namespace
