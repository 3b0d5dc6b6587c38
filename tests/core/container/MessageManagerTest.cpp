// The message bus: delivery to a copy of the list, nesting, duplicates, failures and delays.
#include "core/container/MessageManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace game;

namespace {

// The payload of each message type, as its senders build it and its handlers read it.
template <ZelMessageType T, class P> constexpr bool kCarries = std::is_same_v<MessagePayloadT<T>, P>;
// These lines are checked while compiling, so a changed payload stops the build before a test
// runs. Several message types share one struct, such as IdPayload, so the type of a message cannot
// be told from its payload alone.
static_assert(kCarries<ZelMessageType::OnDataChange, DataChangePayload>);
static_assert(kCarries<ZelMessageType::OnReceiveItem, ReceiveItemPayload>);
static_assert(kCarries<ZelMessageType::OnConsumeItem, ItemAmountPayload>);
static_assert(kCarries<ZelMessageType::OnStartCrafting, ItemAmountPayload>);
static_assert(kCarries<ZelMessageType::OnMiningResource, MiningResourcePayload>);
static_assert(kCarries<ZelMessageType::OnBuildHouse, BuildHousePayload>);
static_assert(kCarries<ZelMessageType::OnCompleteQuest, IdPayload>);
static_assert(kCarries<ZelMessageType::OnCompleteTutorial, IdPayload>);
static_assert(kCarries<ZelMessageType::OnDecorToStorage, IdPayload>);
static_assert(kCarries<ZelMessageType::OnCompletePassiveTutorial, PassiveTutorialPayload>);
static_assert(kCarries<ZelMessageType::OnEnterMovingState, SceneObjectPayload>);
static_assert(kCarries<ZelMessageType::OnStartHoldingBuilding, SceneObjectPayload>);
static_assert(kCarries<ZelMessageType::OnExitMovingState, ExitMovingPayload>);
static_assert(kCarries<ZelMessageType::OnOpenHarvestUI, OpenHarvestUIPayload>);
static_assert(kCarries<ZelMessageType::OnFinishTime, FinishTimePayload>);
static_assert(kCarries<ZelMessageType::OnShowTab, ShowTabPayload>);
static_assert(kCarries<ZelMessageType::OnPlaceDecoration, PlaceDecorationPayload>);
// These two types carry nothing, so there is no struct to compare and the test is for the absence
// of one.
static_assert(!kHasPayload<ZelMessageType::OnLevelUp> && !kHasPayload<ZelMessageType::OnDoneLoadMap>);

// A payload is sent only with its own type and read only as its own struct.
template <ZelMessageType T, class P>
concept Sendable = requires(P payload) {
    // A call that would not compile makes the concept false instead of breaking the build, which
    // is what allows the negated checks below.
    Message::Of<T>(payload);
};
template <ZelMessageType T>
concept Readable = requires(const Message& m) {
    m.Payload<T>();
};
static_assert(Sendable<ZelMessageType::OnReceiveItem, ReceiveItemPayload>);
// The payload must belong to the very type that is sent; a struct that fits another item message
// is refused.
static_assert(!Sendable<ZelMessageType::OnReceiveItem, ItemAmountPayload>);
static_assert(!Sendable<ZelMessageType::OnLevelUp, IdPayload>);
static_assert(!Readable<ZelMessageType::OnLevelUp>);
// Reading gives a const reference, so a handler gets no copy of its own and cannot change what the
// next handler sees.
static_assert(
    std::is_same_v<decltype(std::declval<const Message&>().Payload<ZelMessageType::OnConsumeItem>()),
                   const ItemAmountPayload&>);

// Shared by all handlers, so its order is the order of delivery across them. The fixture clears it
// before each test.
std::vector<std::string> received;

struct Handler : IMessageHandle {
    explicit Handler(std::string n, std::function<void(const Message&)> f = {})
        : name(std::move(n))
        , action(std::move(f)) {}
    void Handle(const Message& m) override {
        // The entry is written before the action runs, so a handler that throws still shows up as
        // reached.
        received.push_back(name + ":" + ZelMessageTypeName(m.type));
        // Calling an empty std::function throws, and many handlers here are made without an
        // action.
        if (action) action(m);
    }
    std::string name;
    std::function<void(const Message&)> action;
};

class BusTest : public testsupport::EngineFixture {
protected:
    BusTest() {
        received.clear();
        bus = std::make_shared<MessageManager>();
        // The scene captures a copy of the pointer, so container and test work on the same bus.
        engine.RegisterScene("Splash", [b = bus] {
            engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>()->managerGroups =
                {{{b}}};
        });
        engine.LoadScene("Splash");
        // One group starts on frame 1 and the container is ready two frames later. The wait
        // matters for the bus as well: its Initialize drops subscriptions, so a handler added
        // before that frame would be lost.
        Frames(3);
    }
    std::shared_ptr<MessageManager> bus;
    static constexpr ZelMessageType kItem = ZelMessageType::OnReceiveItem;
};

TEST_F(BusTest, DeliveredToEveryHandlerInOrderBeforeSendReturns) {
    Handler a("a"), b("b");
    bus->AddSubscriber(kItem, &a);
    bus->AddSubscriber(kItem, &b);
    bus->SendMessage(Message::Of<kItem>({"ss_001", 5, false}));
    // No frame is stepped between the send and this check, so delivery happens inside SendMessage.
    EXPECT_EQ(received, (std::vector<std::string>{"a:OnReceiveItem", "b:OnReceiveItem"}));
    EXPECT_EQ(ManagerExtension::GetManager<MessageManager>(), bus.get());
}

TEST_F(BusTest, PayloadIsReadBackByFieldOfEachType) {
    struct House : engine::Component {};
    engine::Component* building = engine::GameObject::Create("house")->AddComponent<House>();
    std::vector<std::string> read;
    // One handler on several types branches on the type and reads that type's payload.
    Handler h("h", [&](const Message& m) {
        switch (m.type) {
        case ZelMessageType::OnReceiveItem: {
            const auto& p = m.Payload<ZelMessageType::OnReceiveItem>();
            read.push_back(p.id + " " + std::to_string(p.amount) + (p.isRemove ? " removed" : " earned"));
            // Which type a message holds is known only at run time, so asking for the wrong
            // payload compiles here and is caught by a throw.
            EXPECT_THROW(m.Payload<ZelMessageType::OnConsumeItem>(), std::invalid_argument);
            break;
        }
        case ZelMessageType::OnMiningResource: {
            const auto& p = m.Payload<ZelMessageType::OnMiningResource>();
            // The cell is optional: the message for "b_81" below gives only an id, and its cell
            // stays empty.
            read.push_back(p.id + (p.cell
                                       ? " at " + std::to_string(p.cell->x) + "," + std::to_string(p.cell->y)
                                       : " without cell"));
            break;
        }
        case ZelMessageType::OnBuildHouse: {
            const auto& p = m.Payload<ZelMessageType::OnBuildHouse>();
            // Compared by pointer: the handler gets the very component that was sent.
            read.push_back(p.id + " level " + std::to_string(p.level) +
                           (p.building == building ? " built" : ""));
            break;
        }
        case ZelMessageType::OnLevelUp:
            read.push_back("level up");
            break;
        // Catches a message that reaches the handler under a type it did not subscribe to, as the
        // full list compared at the end would then differ.
        default:
            read.push_back("unexpected");
        }
    });
    // The bus keeps its handlers by type, so one handler needs a subscription for each type it
    // wants.
    for (ZelMessageType type :
         {kItem, ZelMessageType::OnMiningResource, ZelMessageType::OnBuildHouse, ZelMessageType::OnLevelUp})
        bus->AddSubscriber(type, &h);
    bus->SendMessage(Message::Of<kItem>({"m_wood", 3, true}));
    bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({"r_101", engine::Vector2Int{4, -2}}));
    bus->SendMessage(Message::Of<ZelMessageType::OnMiningResource>({"b_81"}));
    bus->SendMessage(Message::Of<ZelMessageType::OnBuildHouse>({"b_02", 2, building}));
    bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>());
    EXPECT_EQ(read, (std::vector<std::string>{"m_wood 3 removed", "r_101 at 4,-2", "b_81 without cell",
                                              "b_02 level 2 built", "level up"}));
}

TEST_F(BusTest, ReadingAPayloadAsAnotherTypeFailsOnlyThatHandler) {
    Handler wrong("wrong", [](const Message& m) { (void)m.Payload<ZelMessageType::OnConsumeItem>(); });
    Handler after("after");
    bus->AddSubscriber(kItem, &wrong);
    bus->AddSubscriber(kItem, &after);
    // The throw from Payload is caught by the bus and does not reach the sender.
    EXPECT_NO_THROW(bus->SendMessage(Message::Of<kItem>({"m_wood", 1, false})));
    // The exception ends this delivery, so "after", which comes later in the list, is not reached.
    EXPECT_EQ(received, (std::vector<std::string>{"wrong:OnReceiveItem"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "OnReceiveItem read as OnConsumeItem"), 1);
}

TEST_F(BusTest, HandlerRemovingItselfStillLetsTheRestOfTheCopyReceive) {
    Handler b("b"), c("c");
    Handler* self = nullptr;
    Handler a("a", [&](const Message&) {
        // The handler needs its own address, which is filled in after it is built and read only
        // when a message arrives.
        bus->RemoveSubscriber(kItem, self);
        bus->RemoveSubscriber(kItem, &b);
    });
    self = &a;
    Handler late("late");
    Handler adder("adder", [&](const Message&) { bus->AddSubscriber(kItem, &late); });
    bus->AddSubscriber(kItem, &a);
    bus->AddSubscriber(kItem, &b);
    bus->AddSubscriber(kItem, &adder);
    bus->AddSubscriber(kItem, &c);
    bus->SendMessage(Message::Of<kItem>());
    // The delivery walks a copy made at the start: b still receives although a has just removed
    // it, and late does not, as it was added after the copy was made.
    EXPECT_EQ(received, (std::vector<std::string>{"a:OnReceiveItem", "b:OnReceiveItem", "adder:OnReceiveItem",
                                                  "c:OnReceiveItem"}));
    received.clear();
    bus->RemoveSubscriber(kItem, &adder);
    bus->SendMessage(Message::Of<kItem>());
    // The live list was adder, c, late after the first send. Without adder, c and late remain, in
    // the order in which they were added.
    EXPECT_EQ(received, (std::vector<std::string>{"c:OnReceiveItem", "late:OnReceiveItem"}));
}

TEST_F(BusTest, NestedSendIsDeliveredCompletelyFirst) {
    Handler inner("inner");
    Handler first("first", [&](const Message& m) {
        // Sent from inside a delivery, so it is handled on the spot and not queued behind the
        // handlers still waiting.
        if (m.type == kItem) bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    });
    Handler second("second");
    bus->AddSubscriber(kItem, &first);
    bus->AddSubscriber(kItem, &second);
    bus->AddSubscriber(ZelMessageType::OnDataChange, &inner);
    bus->SendMessage(Message::Of<kItem>());
    // The inner message finishes before second gets the outer one, so second may find state that
    // the inner message has already changed.
    EXPECT_EQ(received, (std::vector<std::string>{"first:OnReceiveItem", "inner:OnDataChange",
                                                  "second:OnReceiveItem"}));
}

TEST_F(BusTest, DuplicatesAndRemovalOfOneOccurrence) {
    Handler a("a"), stranger("x");
    bus->AddSubscriber(kItem, &a);
    // The list does not filter duplicates: a handler added twice is called twice for one message
    // and has to be removed twice.
    bus->AddSubscriber(kItem, &a);
    bus->SendMessage(Message::Of<kItem>());
    EXPECT_EQ(received.size(), 2u);
    bus->RemoveSubscriber(kItem, &a);
    // Removing a handler that is not in the list, or from a type it never subscribed to, changes
    // nothing.
    bus->RemoveSubscriber(kItem, &stranger);
    bus->RemoveSubscriber(ZelMessageType::OnLevelUp, &a);
    received.clear();
    bus->SendMessage(Message::Of<kItem>());
    // Of the two entries one is gone and one is left, so a removal takes out a single occurrence.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(BusTest, ThrowingHandlerEndsOnlyThatDelivery) {
    Handler bad("bad", [](const Message&) { throw std::runtime_error("handler broke"); });
    Handler after("after");
    bus->AddSubscriber(kItem, &bad);
    bus->AddSubscriber(kItem, &after);
    // The sender goes on as if nothing had happened; the failure shows only in the log.
    EXPECT_NO_THROW(bus->SendMessage(Message::Of<kItem>()));
    // "after" is missing because the handlers behind the one that threw are given up for this
    // message.
    EXPECT_EQ(received, (std::vector<std::string>{"bad:OnReceiveItem"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "handler broke"), 1);
}

TEST_F(BusTest, FreedOrDestroyedHandlersAreSkipped) {
    struct ComponentHandler : engine::Component, IMessageHandle {
        void Handle(const Message&) override { received.push_back("component"); }
    };
    auto* go = engine::GameObject::Create("listener");
    bus->AddSubscriber(kItem, go->AddComponent<ComponentHandler>());
    {
        // This handler dies at the end of the block without unsubscribing. The bus must notice
        // that by itself, since calling through the old pointer would touch freed memory.
        Handler gone("gone");
        bus->AddSubscriber(kItem, &gone);
    }
    // Destroy only marks the object. It goes at the end of the frame, so the send right after
    // still reaches the component.
    engine::Object::Destroy(go);
    bus->SendMessage(Message::Of<kItem>());
    EXPECT_EQ(received, (std::vector<std::string>{"component"})) << "alive until the end of the frame";
    Frames(1);
    received.clear();
    bus->SendMessage(Message::Of<kItem>());
    // Both handlers are gone now without a single call to RemoveSubscriber.
    EXPECT_TRUE(received.empty());
}

TEST_F(BusTest, DelayedMessageFollowsTheTimeScaleAndKeepsItsPayload) {
    std::vector<std::string> ids;
    Handler a("a", [&](const Message& m) {
        // The handler also gets OnLevelUp, and reading an item payload from that message would
        // throw.
        if (m.type == kItem) ids.push_back(m.Payload<kItem>().id);
    });
    bus->AddSubscriber(kItem, &a);
    engine.SetTimeScale(0);
    {
        // An id longer than the string's own buffer: the delayed copy must own it once the sender's is gone.
        const Message message = Message::Of<kItem>({std::string(40, 'x'), 2, false});
        // The last argument chooses the clock: true waits in game time, which stands still at
        // scale 0, and false in real time.
        bus->SendMessage(message, 0.5f, true);
    }
    bus->SendMessage(Message::Of<ZelMessageType::OnLevelUp>(), 0.5f, false);
    // Subscribed after the send and still reached: the handlers are looked up when the message
    // falls due, not when it is sent.
    bus->AddSubscriber(ZelMessageType::OnLevelUp, &a);
    engine.RunSeconds(2);
    // Two real seconds have passed, but only the real-time message has arrived; the other has not
    // used up any of its half second.
    EXPECT_EQ(received, (std::vector<std::string>{"a:OnLevelUp"}));
    engine.SetTimeScale(1);
    // With the time scale back at 1, one second covers the 0.5 s that the item message was still
    // waiting for.
    engine.RunSeconds(1);
    EXPECT_EQ(received.back(), "a:OnReceiveItem");
    EXPECT_EQ(ids, std::vector<std::string>{std::string(40, 'x')});
}

TEST_F(BusTest, MessageWithoutPayloadCarriesOnlyItsType) {
    Message seen;
    // Copies the message, so it can be looked at after the delivery has ended.
    Handler a("a", [&](const Message& m) { seen = m; });
    bus->AddSubscriber(ZelMessageType::OnDoneLoadMap, &a);
    bus->SendMessage(Message::Of<ZelMessageType::OnDoneLoadMap>());
    EXPECT_EQ(seen.type, ZelMessageType::OnDoneLoadMap);
    // A message built without Of has the type None, so it cannot be mistaken for a real one.
    EXPECT_EQ(Message().type, ZelMessageType::None);
}

TEST_F(BusTest, InitializeDropsEarlierSubscriptions) {
    Handler a("a");
    bus->AddSubscriber(kItem, &a);
    // The container has already started this bus once, so this is a second Initialize, and it
    // empties the list again.
    bus->Initialize();
    bus->SendMessage(Message::Of<kItem>());
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(bus->SubscriberCount(kItem), 0u);
}

} // namespace
