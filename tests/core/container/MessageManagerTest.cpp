// The message bus: delivery to a copy of the list, nesting, duplicates, failures and delays.
#include "core/container/MessageManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace game;

namespace {

std::vector<std::string> received;

struct Handler : IMessageHandle {
    explicit Handler(std::string n, std::function<void(const Message&)> f = {})
        : name(std::move(n))
        , action(std::move(f)) {}
    void Handle(const Message& m) override {
        received.push_back(name + ":" + ZelMessageTypeName(m.type));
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
        engine.RegisterScene("Splash", [b = bus] {
            engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>()->managerGroups =
                {{{b}}};
        });
        engine.LoadScene("Splash");
        Frames(3);
    }
    std::shared_ptr<MessageManager> bus;
    static constexpr ZelMessageType kItem = ZelMessageType::OnReceiveItem;
};

TEST_F(BusTest, DeliveredToEveryHandlerInOrderBeforeSendReturns) {
    Handler a("a"), b("b");
    bus->AddSubscriber(kItem, &a);
    bus->AddSubscriber(kItem, &b);
    bus->SendMessage(Message(kItem, "ss_001", 5));
    EXPECT_EQ(received, (std::vector<std::string>{"a:OnReceiveItem", "b:OnReceiveItem"}));
    EXPECT_EQ(ManagerExtension::GetManager<MessageManager>(), bus.get());
}

TEST_F(BusTest, PayloadKeepsTypesAndTextBecomesString) {
    std::string id;
    int amount = 0;
    Handler h("h", [&](const Message& m) {
        id = m.At<std::string>(0);
        amount = m.At<int>(1);
        EXPECT_EQ(m.Get<bool>(0), nullptr);
        EXPECT_EQ(m.Get<int>(7), nullptr);
    });
    bus->AddSubscriber(kItem, &h);
    bus->SendMessage(Message(kItem, "m_wood", 3));
    EXPECT_EQ(id, "m_wood");
    EXPECT_EQ(amount, 3);
}

TEST_F(BusTest, HandlerRemovingItselfStillLetsTheRestOfTheCopyReceive) {
    Handler b("b"), c("c");
    Handler* self = nullptr;
    Handler a("a", [&](const Message&) {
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
    bus->SendMessage(Message(kItem));
    EXPECT_EQ(received, (std::vector<std::string>{"a:OnReceiveItem", "b:OnReceiveItem", "adder:OnReceiveItem",
                                                  "c:OnReceiveItem"}));
    received.clear();
    bus->RemoveSubscriber(kItem, &adder);
    bus->SendMessage(Message(kItem));
    EXPECT_EQ(received, (std::vector<std::string>{"c:OnReceiveItem", "late:OnReceiveItem"}));
}

TEST_F(BusTest, NestedSendIsDeliveredCompletelyFirst) {
    Handler inner("inner");
    Handler first("first", [&](const Message& m) {
        if (m.type == kItem) bus->SendMessage(Message(ZelMessageType::OnDataChange));
    });
    Handler second("second");
    bus->AddSubscriber(kItem, &first);
    bus->AddSubscriber(kItem, &second);
    bus->AddSubscriber(ZelMessageType::OnDataChange, &inner);
    bus->SendMessage(Message(kItem));
    EXPECT_EQ(received, (std::vector<std::string>{"first:OnReceiveItem", "inner:OnDataChange",
                                                  "second:OnReceiveItem"}));
}

TEST_F(BusTest, DuplicatesAndRemovalOfOneOccurrence) {
    Handler a("a"), stranger("x");
    bus->AddSubscriber(kItem, &a);
    bus->AddSubscriber(kItem, &a);
    bus->SendMessage(Message(kItem));
    EXPECT_EQ(received.size(), 2u);
    bus->RemoveSubscriber(kItem, &a);
    bus->RemoveSubscriber(kItem, &stranger);
    bus->RemoveSubscriber(ZelMessageType::OnLevelUp, &a);
    received.clear();
    bus->SendMessage(Message(kItem));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(BusTest, ThrowingHandlerEndsOnlyThatDelivery) {
    Handler bad("bad", [](const Message&) { throw std::runtime_error("handler broke"); });
    Handler after("after");
    bus->AddSubscriber(kItem, &bad);
    bus->AddSubscriber(kItem, &after);
    EXPECT_NO_THROW(bus->SendMessage(Message(kItem)));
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
        Handler gone("gone");
        bus->AddSubscriber(kItem, &gone);
    }
    engine::Object::Destroy(go);
    bus->SendMessage(Message(kItem));
    EXPECT_EQ(received, (std::vector<std::string>{"component"})) << "alive until the end of the frame";
    Frames(1);
    received.clear();
    bus->SendMessage(Message(kItem));
    EXPECT_TRUE(received.empty());
}

TEST_F(BusTest, DelayedMessageFollowsTheTimeScale) {
    Handler a("a");
    bus->AddSubscriber(kItem, &a);
    engine.SetTimeScale(0);
    bus->SendMessage(Message(kItem), 0.5f, true);
    bus->SendMessage(Message(ZelMessageType::OnLevelUp), 0.5f, false);
    bus->AddSubscriber(ZelMessageType::OnLevelUp, &a);
    engine.RunSeconds(2);
    EXPECT_EQ(received, (std::vector<std::string>{"a:OnLevelUp"}));
    engine.SetTimeScale(1);
    engine.RunSeconds(1);
    EXPECT_EQ(received.back(), "a:OnReceiveItem");
}

TEST_F(BusTest, InitializeDropsEarlierSubscriptions) {
    Handler a("a");
    bus->AddSubscriber(kItem, &a);
    bus->Initialize();
    bus->SendMessage(Message(kItem));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(bus->SubscriberCount(kItem), 0u);
}

} // namespace
