// Order boards in saved state: renewal by class, the first fill, replacing one order, completion; each change
// saved and read back from the files.
#include "AccessorFixture.h"

#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/save/PlayerPrefController.h"

using namespace game;

namespace {

class OrderAccessors : public testsupport::AccessorFixture {
protected:
    void SetUpDraws(std::vector<int32_t> draws) {
        random.draws = std::move(draws);
        random.next = 0;
        engine::Random::SetInstance(&random);
    }
    static std::vector<std::string> OrderIds(const std::string& source) {
        std::vector<std::string> ids;
        for (const OrderState& o : DataWrapperOrder::GetAllOrdersOfSource(source))
            ids.push_back(o.id);
        return ids;
    }
    testsupport::ScriptedRandom random;
};

using Ids = std::vector<std::string>;

TEST_F(OrderAccessors, RenewalDrawsEachClassFromItsLevelAvoidingEarlierItems) {
    Boot();
    EXPECT_EQ(DataWrapperOrder::GetOrderSource("boat"), nullptr) << "a source never renewed";
    EXPECT_EQ(PlayerPrefController::IsFirstOrderSources(), "true");
    // Level 1 rows unlocked at level 1: o_101 (m_01), o_102 (m_02); o_103 asks for m_05 (level 3).
    SetUpDraws({1, 0, 0});
    DataWrapperOrder::RenewOrderSource("boat", {2, 0, 1});

    const OrderSourceState* source = DataWrapperOrder::GetOrderSource("boat");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->initTimeStamp, testsupport::kAccessorNow);
    // Class 2 (level 3): o_301 asks for m_01, used by class 0, so o_302 is drawn.
    EXPECT_EQ(OrderIds("boat"), (Ids{"o_102", "o_101", "o_302"}));
    for (int i = 0; i < 3; ++i) {
        const OrderState& order = source->orders[static_cast<std::size_t>(i)];
        EXPECT_EQ(order.index, i);
        EXPECT_FALSE(order.isCompleted);
        EXPECT_EQ(order.timeStampRefresh, 0);
    }
    EXPECT_EQ(source->orders[2].requirement, CountObject("m_03", 9));
    EXPECT_EQ(PlayerPrefController::IsFirstOrderSources(), "false");
    Save();
    ExpectReloadGivesSameState();

    // A second renewal replaces every order and the claimed boxes.
    Island().orderSources[0].claimed = {"boat_0"};
    SetNow(testsupport::kAccessorNow + 50);
    SetUpDraws({0});
    DataWrapperOrder::RenewOrderSource("boat", {5});
    EXPECT_EQ(OrderIds("boat"), (Ids{"o_101", "o_102"})) << "no more orders than rows";
    EXPECT_TRUE(DataWrapperOrder::GetOrderSource("boat")->claimed.empty());
    EXPECT_EQ(DataWrapperOrder::GetOrderSource("boat")->initTimeStamp, testsupport::kAccessorNow + 50);
    EXPECT_EQ(Island().orderSources.size(), 1u);
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(OrderAccessors, AClassWithTooFewFreshRowsDrawsFromAllItsRows) {
    sheets["ConfigOrders"] = R"([
        {"id":"a","level":1,"requirement":{"id":"m_01","count":"1"}},
        {"id":"b","level":2,"requirement":{"id":"m_01","count":"2"}},
        {"id":"c","level":2,"requirement":{"id":"m_02","count":"2"}},
        {"id":"d","level":2,"requirement":{"id":"m_01","count":"3"}}])";
    Boot();
    SetUpDraws({0, 0, 0});
    DataWrapperOrder::RenewOrderSource("board", {1, 2});
    // Only c avoids m_01, so both class-1 orders come from b, c, d: b repeats class 0's item.
    EXPECT_EQ(OrderIds("board"), (Ids{"a", "b", "c"}));

    SetUpDraws({0, 1});
    DataWrapperOrder::RenewOrderSource("board", {0, 2});
    EXPECT_EQ(OrderIds("board"), (Ids{"b", "d"}))
        << "within a class two rows may share an item; ids never repeat";
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(OrderAccessors, TheFirstFillTakesEveryUnlockedLevel5RowAndLeavesThePreference) {
    Boot();
    DataWrapperOrder::RenewOrderSourceFirstTime("boat");
    // o_502 asks for t_03, which unlocks at level 2; "ss_" items have no level.
    EXPECT_EQ(OrderIds("boat"), (Ids{"o_501", "o_503"}));
    EXPECT_EQ(DataWrapperOrder::GetOrder("boat", 1)->id, "o_503");
    EXPECT_EQ(PlayerPrefController::IsFirstOrderSources(), "true");
    Save();
    ExpectReloadGivesSameState();
}

TEST_F(OrderAccessors, AnItemWithoutASheetRowUnlocksAtLevelZero) {
    // The unlock level of a "t_", "m_" or "s_" item without its row is 0, so such an order stays on the
    // boards instead of leaving every board for good.
    sheets["ConfigOrders"] = R"([
        {"id":"a","level":5,"requirement":{"id":"m_99","count":"1"}},
        {"id":"b","level":5,"requirement":{"id":"t_99","count":"1"}},
        {"id":"c","level":5,"requirement":{"id":"s_99","count":"1"}},
        {"id":"d","level":5,"requirement":{"id":"bs_99","count":"1"}},
        {"id":"e","level":5,"requirement":{"id":"m_05","count":"1"}}])";
    Boot();
    DataWrapperOrder::RenewOrderSourceFirstTime("boat");
    EXPECT_EQ(OrderIds("boat"), (Ids{"a", "b", "c", "d"})) << "m_05 unlocks at level 3";
}

TEST_F(OrderAccessors, ResettingAnOrderKeepsItsPlaceAndNeverRepeatsAnIdOnTheBoard) {
    Boot();
    DataWrapperOrder::RenewOrderSourceFirstTime("boat");
    DataWrapperOrder::CompleteOrder("boat", 0);
    EXPECT_TRUE(DataWrapperOrder::GetOrder("boat", 0)->isCompleted);

    DataWrapperOrder::ResetOrder("boat", 0);
    EXPECT_EQ(DataWrapperOrder::GetOrder("boat", 0)->id, "o_501")
        << "no other level-5 row is free: unchanged";
    EXPECT_TRUE(DataWrapperOrder::GetOrder("boat", 0)->isCompleted);

    DataWrapperInfo::SetLevel(2);
    SetNow(testsupport::kAccessorNow + 600);
    DataWrapperOrder::ResetOrder("boat", 0);
    const OrderState* order = DataWrapperOrder::GetOrder("boat", 0);
    EXPECT_EQ(order->id, "o_502");
    EXPECT_EQ(order->requirement, CountObject("t_03", 1));
    EXPECT_EQ(order->index, 0);
    EXPECT_FALSE(order->isCompleted);
    EXPECT_EQ(order->timeStampRefresh, testsupport::kAccessorNow + 600);
    EXPECT_EQ(OrderIds("boat"), (Ids{"o_502", "o_503"}));
    Save();
    ExpectReloadGivesSameState();

    // Orders or sources that do not exist are logged, never a crash.
    DataWrapperOrder::ResetOrder("boat", 7);
    DataWrapperOrder::ResetOrder("nowhere", 0);
    DataWrapperOrder::CompleteOrder("nowhere", 0);
    EXPECT_TRUE(DataWrapperOrder::GetAllOrdersOfSource("nowhere").empty());
    EXPECT_EQ(DataWrapperOrder::GetRandomOrder({}), nullptr);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "does not exist"), 3);
}

} // namespace
