// The trade boat "os_1" on island 1: when a batch is drawn, the reward boxes of the 4th to 10th delivery
// and their grant, the order cards' prices, delivery order, swap lock and ad unlock, the wait popup's price
// and skip, and the source on the map (its tick, its away countdown and its unlock during play).
#include "IslandFixture.h"
#include "core/clock/TimeManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/progress/DataWrapperOrder.h"
#include "data/records/saved/OrderSourceState.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "engine/input/InputSimulator.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Camera.h"
#include "progression/orders/OrderSourceObject.h"
#include "progression/orders/PopupInfo.h"
#include "progression/orders/RequestTrade.h"
#include "progression/orders/TradeBoatUI.h"
#include "progression/orders/TradeBoatWaitUI.h"
#include "progression/rewards/PopupGift.h"
#include "world/camera/CameraController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// The tests work on one shared record, the saved state of source "os_1", which the boat panel, its
// cards, the wait popup and the source on the map all read. Instead of waiting out the
// 21600-second cycle, they move the batch's initTimeStamp into the past and then open a panel,
// send a message or let a few seconds run. Changing the record does not redraw a card by itself:
// Init or Show has to follow. This listener notes the box and crafting messages as "id amount"
// strings, so a test can compare their exact order.
class Heard : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnReceiveItem) {
            const auto& item = message.Payload<ZelMessageType::OnReceiveItem>();
            // rfind with position 0 matches only at the start of the id, so this is a prefix test:
            // "order_4" is noted and other received items are skipped.
            if (item.id.rfind("order_", 0) == 0) boxes.push_back(item.id + " " + std::to_string(item.amount));
        }
        if (message.type == ZelMessageType::OnStartCrafting) {
            const auto& made = message.Payload<ZelMessageType::OnStartCrafting>();
            crafted.push_back(made.id + " " + std::to_string(made.amount));
        }
    }
    std::vector<std::string> boxes;
    std::vector<std::string> crafted;
};

class TradeBoatTest : public testsupport::IslandFixture {
protected:
    // Island 1 for a player of level `level` past the first batch; the source draws its batch at start.
    void Start(int level = 5, bool firstBatchDone = true) {
        // The level and the first-batch flag are set in the callback on the way to the island,
        // because the source looks at them when it starts.
        RunToIsland([level, firstBatchDone](MapState&) {
            DataWrapperInfo::SetLevel(level);
            if (firstBatchDone) PlayerPrefController::SetIsFirstOrderSources("false");
        });
        Frames(2);
        // Subscribed only after the start, so messages sent while the island loads are not in the
        // lists.
        auto* bus = ManagerContainer::FindManager<MessageManager>();
        bus->AddSubscriber(ZelMessageType::OnReceiveItem, &heard);
        bus->AddSubscriber(ZelMessageType::OnStartCrafting, &heard);
    }
    // The bus holds a pointer to a member of this fixture, so it must be taken off before the
    // fixture is destroyed. The manager may be gone by then, hence the check.
    void TearDown() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->RemoveSubscriber(ZelMessageType::OnReceiveItem, &heard);
            bus->RemoveSubscriber(ZelMessageType::OnStartCrafting, &heard);
        }
    }

    static int32_t Now() { return TimeManager::UnixTimeNow(); }
    // Needs an existing record: before the source is unlocked GetOrderSource returns null, so a
    // test at a low level must not call this.
    static OrderSourceState& Source() { return *DataWrapperOrder::GetOrderSource("os_1"); }
    static OrderSourceObject* SourceObject() {
        for (OrderSourceObject* source : engine::Engine::Current().FindObjectsOfType<OrderSourceObject>())
            if (source->id == "os_1") return source;
        return nullptr;
    }
    static TradeBoatUI& Boat() { return *TradeBoatUI::Instance(); }
    static RequestTrade& Card(int k) { return *Boat().requestTrades.at(static_cast<std::size_t>(k)).Get(); }
    static bool Shown(const engine::WeakRef<engine::GameObject>& object) {
        return object.Get() != nullptr && object.Get()->activeInHierarchy();
    }
    static std::string Text(const engine::WeakRef<engine::Text>& text) {
        return std::string(text.Get()->text);
    }

    // Delivers the order on card `k` with the items put in hand first.
    void Give(int k) {
        // The full quantity is added on top of whatever is already held, and Init runs again so
        // that the card sees the new stock before the click.
        RequestTrade& card = Card(k);
        DataWrapperItem::AddItem(card.IdItem(), card.Quantity());
        card.Init(Source().orders.at(static_cast<std::size_t>(k)), "os_1");
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(card.CanGive()) << "card " << k;
        card.OnClickGive();
        Frames(1);
    }
    // The state of the batch as a string of 1 (done) and 0, in list order.
    static std::string Done() {
        std::string marks;
        for (const OrderState& order : Source().orders)
            marks += order.isCompleted ? '1' : '0';
        return marks;
    }

    Heard heard;
};

TEST_F(TradeBoatTest, OpeningAfterTheCycleDrawsTheNextBatch) {
    Start();
    ASSERT_EQ(Source().orders.size(), 10u) << "a regular batch is drawn at the first start";
    struct Case {
        const char* name;
        int32_t age;   // seconds since the batch was drawn
        int delivered; // orders done before the opening
        bool newBatch;
    };
    // The cycle lasts 21600 seconds. At 21599 the three deliveries are kept, at 21601 an
    // unfinished batch is replaced, and at exactly 21600 a finished one is replaced too.
    for (const Case& c : {Case{"within the cycle", 21599, 3, false}, Case{"one second past", 21601, 3, true},
                          Case{"exactly at the end, all done", 21600, 10, true}}) {
        SCOPED_TRACE(c.name);
        Source().initTimeStamp = Now() - c.age;
        for (std::size_t i = 0; i < Source().orders.size(); ++i)
            Source().orders[i].isCompleted = static_cast<int>(i) < c.delivered;
        Boat().Show();
        if (c.newBatch) {
            EXPECT_EQ(Source().initTimeStamp, Now());
            EXPECT_EQ(Source().CompleteCount(), 0);
            EXPECT_EQ(Source().orders.size(), 10u);
        } else {
            EXPECT_EQ(Source().CompleteCount(), c.delivered);
        }
        EXPECT_TRUE(Shown(Boat().panelActive));
        EXPECT_FALSE(Shown(Boat().panelComplete));
        if (c.delivered == 10) {
            // The done page is hidden again by now, but its countdown text stays behind and shows
            // that the page was filled with zero time left before the new batch was drawn.
            EXPECT_EQ(Text(Boat().textTimeResetComplete), "00m 00s") << "the done page came first";
        }
        // The marks fill from the left: with three orders done, marks 0 to 2 carry the done sprite
        // and the rest the other one.
        const int done = Boat().CompletedCount();
        for (std::size_t i = 0; i < Boat().requestCountImages.size(); ++i)
            EXPECT_EQ(Boat().requestCountImages[i].Get()->sprite,
                      static_cast<int>(i) < done ? Boat().requestCountDone : Boat().requestCountNotDone)
                << "mark " << i;
        // Closed with a second to finish, so the next case starts from a fresh opening.
        Boat().Close();
        engine.RunSeconds(1);
    }
}

TEST_F(TradeBoatTest, TheCycleEndDrawsOneBatchWhateverWasDeliveredWhileOpen) {
    Start();
    // Three seconds of the cycle are left at the opening, enough for two deliveries before it
    // ends.
    Source().initTimeStamp = Now() - 21600 + 3;
    Boat().Show();
    engine.RunSeconds(0.5);
    Give(0);
    Give(1);
    int frames = 0;
    // A new batch carries the current time as its stamp. The limit of 600 frames ends the loop if
    // none is drawn.
    while (Source().initTimeStamp != Now() && frames++ < 600)
        Frames(1);
    ASSERT_EQ(Source().initTimeStamp, Now()) << "the countdown drew the next batch";
    EXPECT_TRUE(Shown(Boat().panelActive));
    // A marker on the new batch: a second draw would replace it.
    Source().orders.back().id = "drawn_once";
    // Long enough for a second countdown, had a delivery started one, to run out and replace the
    // marked order.
    engine.RunSeconds(3);
    EXPECT_EQ(Source().orders.back().id, "drawn_once") << "one countdown, one draw";
}

TEST_F(TradeBoatTest, TheFourthDeliveryOpensBoxZeroWhichIsGrantedEvenWhenTheBoatCloses) {
    Start();
    Boat().Show();
    // Card 0 can be used three times because each delivery brings a waiting order into its place.
    for (int n = 0; n < 3; ++n)
        Give(0);
    EXPECT_TRUE(heard.boxes.empty());
    EXPECT_TRUE(Shown(Boat().imageRewardBoxes[0]));
    // Read before the fourth delivery, so the later difference of 30 is the box's reward alone;
    // the delivery adds no coins of its own.
    const int coins = DataWrapperItem::Coin();
    Give(1);
    // The box is announced under the number of the delivery, while the popup's source counts boxes
    // from 0: delivery 4 is box 0.
    EXPECT_EQ(heard.boxes, std::vector<std::string>{"order_4 1"});
    PopupGift* gift = Boat().popupGift.Get();
    ASSERT_TRUE(gift->IsShown());
    EXPECT_EQ(gift->source, "trade_boat_box_0");
    ASSERT_EQ(gift->rewards.size(), 2u);
    EXPECT_EQ(gift->rewards[0].id, "ss_003");
    EXPECT_EQ(gift->rewards[0].count, 30);
    EXPECT_FALSE(Shown(Boat().imageRewardBoxes[0]));
    EXPECT_TRUE(Shown(Boat().imageRewardBoxes[1]));
    EXPECT_TRUE(gift->boxGroup.Get()->GetChild(0)->activeSelf());

    // The boat closes with the box unclaimed: the box is granted, not lost.
    Boat().Close();
    engine.RunSeconds(1);
    EXPECT_FALSE(Boat().gameObject()->activeSelf());
    EXPECT_EQ(DataWrapperItem::Coin(), coins + 30);

    Boat().Show();
    Give(0);
    // The list still holds just the entry of the fourth delivery.
    EXPECT_EQ(heard.boxes.size(), 1u) << "the 5th delivery pays nothing";
    EXPECT_FALSE(Boat().popupGift.Get()->IsShown());
    EXPECT_EQ(DataWrapperItem::Coin(), coins + 30);
}

TEST_F(TradeBoatTest, DeliveringMovesTheNextUnofferedOrderIntoTheCard) {
    Start();
    Boat().Show();
    // The cards offer positions 0 to 3, so position 4 is the first order still waiting.
    const std::string fifth = Source().orders[4].id;
    Give(1);
    EXPECT_EQ(Source().orders[1].id, fifth) << "the order that was at position 4 is on card 1";
    // The two orders trade places: the delivered one now sits at position 4, so its mark is the
    // fifth character.
    EXPECT_EQ(Done(), "0000100000");
    EXPECT_EQ(Card(1).IdItem(), Source().orders[1].requirement.id);
    // The stored index has to follow every move in the list.
    for (std::size_t i = 0; i < Source().orders.size(); ++i)
        EXPECT_EQ(Source().orders[i].index, static_cast<int>(i));

    // Nothing left to bring in: the delivered order goes to the end and the later cards shift.
    for (std::size_t i = 4; i < Source().orders.size(); ++i)
        Source().orders[i].isCompleted = true;
    const std::string third = Source().orders[2].id, fourth = Source().orders[3].id;
    // The orders were changed behind the panel's back; showing it again brings the cards up to
    // date.
    Boat().Show();
    Give(1);
    // With 4 to 9 done, positions 2 and 3 move up to 1 and 2, a completed order slides into 3 and
    // the one just delivered ends at 9.
    EXPECT_EQ(Source().orders[1].id, third);
    EXPECT_EQ(Source().orders[2].id, fourth);
    EXPECT_TRUE(Source().orders[9].isCompleted);
    EXPECT_FALSE(Card(3).gameObject()->activeSelf()) << "the completed order that moved in is hidden";
}

TEST_F(TradeBoatTest, TheGemButtonChargesTheMissingPartAndCountsTheItemsAsMade) {
    Start();
    Boat().Show();
    // Ten rope ladders (t_07, 2.5 gems each) wanted, seven held.
    Source().orders[0].requirement = CountObject("t_07", 10);
    DataWrapperItem::AddItem("t_07", 7);
    Card(0).Init(Source().orders[0], "os_1");
    EXPECT_EQ(Text(Card(0).textQuantity), "<color=#E2340B>7</color><color=#72384B>/10</color>");
    // Three are missing at 2.5 gems each, which makes 7.5 and is charged as 8.
    EXPECT_EQ(Text(Card(0).textGem), "8");
    EXPECT_FALSE(Card(0).CanGive());
    EXPECT_EQ(RequestTrade::GemPrice(0.0f, 3), 1) << "a free item still costs one gem";
    // In double precision 0.1f times 10 comes out slightly above 1, and rounding that up would
    // charge 2.
    EXPECT_EQ(RequestTrade::GemPrice(0.1f, 10), 1) << "single precision: 0.1 x 10 is 1";

    DataWrapperItem::SetGem(20);
    heard.crafted.clear();
    Card(0).OnClickUseGem();
    // 20 gems less the price of 8.
    EXPECT_EQ(DataWrapperItem::Gem(), 12);
    EXPECT_EQ(DataWrapperItem::GetItem("t_07"), 0) << "the held part is used";
    EXPECT_EQ(Source().CompleteCount(), 1);
    // The whole order of ten is reported as made, not just the three that were bought, and the
    // source's own entry follows it.
    EXPECT_EQ(heard.crafted, (std::vector<std::string>{"t_07 10", "os_1 1"}));

    // Too few gems: the order stays.
    DataWrapperItem::SetGem(0);
    // Another order has moved onto card 0 after the delivery, so the requirement is set again.
    // None are held now, so all ten would have to be paid for.
    Source().orders[0].requirement = CountObject("t_07", 10);
    Card(0).Init(Source().orders[0], "os_1");
    Card(0).OnClickUseGem();
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "buy_item");
    // Still 1 from the paid delivery above: the refused one added nothing.
    EXPECT_EQ(Source().CompleteCount(), 1);
}

TEST_F(TradeBoatTest, ASwappedOrderLocksAndAnAdUnlockIsSavedAtOnce) {
    Start();
    Boat().Show();
    EXPECT_TRUE(Shown(Card(0).btnRefresh)) << "past the first batch the swap is offered";
    const std::string before = Source().orders[0].id;
    Card(0).OnClickRefresh();
    EXPECT_NE(Source().orders[0].id, before);
    EXPECT_TRUE(Source().orders[0].IsRefreshing());
    EXPECT_TRUE(Shown(Card(0).refreshPanel));
    // Only the fixed beginning is compared, because the time after it keeps running.
    EXPECT_NE(Text(Card(0).textTimeRefresh).find("Refresh later\n<color=#00B600>"), std::string::npos);
    // The swap is written; then the ad pays out.
    auto* data = ManagerContainer::FindManager<DataController>();
    // The locked order must reach the save first. Otherwise a 0 read back later could just mean
    // that the lock was never written.
    ASSERT_TRUE(data->CheckSaveData(true));
    // Writing goes on in the background, so the test waits for it before it continues.
    data->WaitForPendingWrites();
    // Calls the reward handler directly; no ad is played.
    Card(0).OnEarnReward();
    EXPECT_TRUE(Shown(Card(0).activePanel));
    EXPECT_FALSE(Source().orders[0].IsRefreshing());
    // A restart reads the unlocked order back.
    data->CheckSaveData(true);
    data->WaitForPendingWrites();
    // A second controller loads from the save, so the check does not look at the live state in
    // memory.
    DataController reader;
    reader.LoadData();
    auto island = reader.LoadMapData(1, false);
    ASSERT_NE(island, nullptr);
    const OrderSourceState* saved = nullptr;
    for (const OrderSourceState& source : island->orderSources)
        if (source.sourceId == "os_1") saved = &source;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->orders[0].timeStampRefresh, 0) << "the unlock survives a restart";
}

TEST_F(TradeBoatTest, TheFirstBatchOffersNoSwap) {
    Start(5, false);
    Boat().Show();
    // The flag is stored as text, so it is compared with the word and not with a bool.
    EXPECT_EQ(PlayerPrefController::IsFirstOrderSources(), "true");
    EXPECT_FALSE(Shown(Card(0).btnRefresh));
}

TEST_F(TradeBoatTest, TheItemInfoOpensOverItsCardAndAPressFartherThan25UnitsHidesIt) {
    Start();
    Boat().Show();
    engine.RunSeconds(1);
    Card(2).View();
    PopupInfo* info = Boat().popupInfo.Get();
    ASSERT_TRUE(info->gameObject()->activeSelf());
    EXPECT_EQ(info->idItem, Card(2).IdItem());
    EXPECT_EQ(Text(info->nameText), GameUtils::GetTranslateText("name_" + Card(2).IdItem()));
    EXPECT_EQ(info->transform().position().x, Card(2).transform().position().x);
    // The screen point over an overlay point (the conversion is linear).
    CameraController* camera = CameraController::Instance();
    // Two screen points are enough to undo the conversion on each axis. If 0 maps to -10 and 1 to
    // -9.5, overlay 0 lies at (0 + 10) / 0.5 = screen 20.
    const engine::Vector3 o0 = camera->ScreenToOverlay({0, 0, 0}), o1 = camera->ScreenToOverlay({1, 1, 0});
    const engine::Vector3 find = info->iconFind.Get()->transform().position();
    // Down and up each get a frame of their own, so the game sees both. The press keeps the
    // button's height, which makes dx the whole distance.
    auto pressAt = [&](float dx) {
        const engine::Vector2 screen{(find.x + dx - o0.x) / (o1.x - o0.x), (find.y - o0.y) / (o1.y - o0.y)};
        engine::InputSimulator::TouchDown(screen);
        Frames(1);
        engine::InputSimulator::TouchUp(screen);
        Frames(1);
    };
    // The two distances, 20 and 26, lie on either side of the limit of 25.
    pressAt(-20);
    EXPECT_TRUE(info->gameObject()->activeSelf()) << "20 units from the find button";
    pressAt(-26);
    EXPECT_FALSE(info->gameObject()->activeSelf()) << "26 units from the find button";
}

TEST_F(TradeBoatTest, TheWaitPopupPricesEachStartedFiveMinutesAndOnlyAPaidSkipBringsTheBoatBack) {
    Start();
    struct Case {
        int32_t leftAtOpening;
        const char* price; // after the first tick
    };
    // The first tick takes one second off before the price is worked out, and each started 300
    // seconds costs a gem: 602 becomes 601 and costs 3, 601 becomes 600 and costs 2, 2 becomes 1
    // and costs 1.
    for (const Case& c : {Case{602, "3"}, Case{601, "2"}, Case{2, "1"}}) {
        SCOPED_TRACE(c.leftAtOpening);
        Source().initTimeStamp = Now() - 21600 + c.leftAtOpening;
        TradeBoatWaitUI::Instance()->Show({});
        // No time has run since Show, so the first tick belongs to the opening itself.
        EXPECT_EQ(Text(TradeBoatWaitUI::Instance()->textGem), c.price);
        TradeBoatWaitUI::Instance()->OnClickClose();
        engine.RunSeconds(1);
    }
    // The wait runs out: the popup closes without bringing the boat back.
    int ended = 0;
    Source().initTimeStamp = Now() - 21600 + 1;
    TradeBoatWaitUI::Instance()->Show([&ended] { ++ended; });
    engine.RunSeconds(2);
    EXPECT_FALSE(TradeBoatWaitUI::Instance()->gameObject()->activeSelf());
    // The callback stands for the boat's return and must stay silent when the time simply runs
    // out.
    EXPECT_EQ(ended, 0);

    // Paid: the gems go, a new batch is drawn and the boat comes back.
    Source().initTimeStamp = Now() - 21600 + 602;
    DataWrapperItem::SetGem(10);
    TradeBoatWaitUI::Instance()->Show([&ended] { ++ended; });
    TradeBoatWaitUI::Instance()->OnClickEnd();
    // 602 seconds cost 3 gems, as in the first case above, so 7 of the 10 remain.
    EXPECT_EQ(DataWrapperItem::Gem(), 7);
    EXPECT_EQ(Source().initTimeStamp, Now());
    // Counted over both openings, so the callback ran once and only for the paid skip.
    EXPECT_EQ(ended, 1);
}

TEST_F(TradeBoatTest, TheSourceShowsItsTickAndGoesAwayForTheRestOfTheCycle) {
    Start();
    OrderSourceObject* source = SourceObject();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(Shown(source->sourceObject));
    EXPECT_FALSE(Shown(source->sourceInactiveObject));

    // Twelve held of ten asked: a tick for an offered order, none for the fifth.
    for (OrderState& order : Source().orders)
        order.requirement = CountObject("t_13", 99);
    Source().orders[4].requirement = CountObject("m_01", 10);
    DataWrapperItem::AddItem("m_01", 12);
    source->CheckTickIcon();
    // Position 4 is on no card yet, so being able to fill it must not raise the tick.
    EXPECT_FALSE(Shown(source->tickIcon));
    Source().orders[2].requirement = CountObject("m_01", 10);
    source->CheckTickIcon();
    EXPECT_TRUE(Shown(source->tickIcon));

    // All ten delivered two hours into the batch: away, counting the four hours left.
    Source().initTimeStamp = Now() - 7200;
    for (OrderState& order : Source().orders)
        order.isCompleted = true;
    // The records were changed directly, so the message is what makes the source look at them
    // again.
    ManagerContainer::FindManager<MessageManager>()->SendMessage(
        Message::Of<ZelMessageType::OnCompleteTradeOrder>({"os_1"}));
    EXPECT_FALSE(Shown(source->sourceObject));
    EXPECT_TRUE(Shown(source->sourceInactiveObject));
    // Just over a second, so that the countdown ticks once.
    engine.RunSeconds(1.05);
    const std::string shown = Text(source->textCountDown);
    // 21600 - 7200 leaves 14400 seconds, which is four hours; the tick may already have taken one
    // second off.
    EXPECT_TRUE(shown == "4h 00m 00s" || shown == "3h 59m 59s") << shown;
    // The cycle ends: the boat is back, its done batch kept until the panel opens.
    Source().initTimeStamp = Now() - 21600;
    // All ten orders are still marked done, but a batch that has reached the full cycle no longer
    // counts as complete.
    EXPECT_FALSE(source->HasComplete()) << "at the cycle's end the source is not done";
    engine.RunSeconds(1.05);
    EXPECT_TRUE(Shown(source->sourceObject));
    EXPECT_FALSE(Shown(source->sourceInactiveObject));
    // Coming back leaves the record untouched; the next batch is drawn when the panel opens.
    EXPECT_EQ(Source().CompleteCount(), 10);
}

TEST_F(TradeBoatTest, ASourceUnlockedInPlayShowsOnlyUnderSkipTutorial) {
    Start(2);
    OrderSourceObject* source = SourceObject();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(Shown(source->sourceObject));
    // Asked through the accessor because Source() would dereference this null.
    EXPECT_EQ(DataWrapperOrder::GetOrderSource("os_1"), nullptr) << "no batch before the unlock";
    PlayerPrefController::SetSkipTutorial(true);
    DataWrapperInfo::SetLevel(3);
    // Setting the level does not announce it; the source reacts to this message, so the flag and
    // the level must both be in place before it is sent.
    ManagerContainer::FindManager<MessageManager>()->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    EXPECT_TRUE(Shown(source->sourceObject));
}

} // namespace
