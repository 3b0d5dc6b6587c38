// A purchase from a pack button to the saved record: the grant three frames after the store's completion,
// its messages, the immediate save and cloud post, the first purchase's events, a failure, a button gone
// before the grant, and a transaction the store delivers again at the next start.
#include "IslandFixture.h"

#include "core/pool/ObjectPool.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/save/PlayerPrefController.h"
#include "engine/io/DataFolder.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/services/CloudAnalytics.h"
#include "engine/services/PurchaseStore.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/panels/ShopPanel.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "ui/framework/ItemProp.h"

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace {

using namespace game;
using engine::PurchaseStore;

// Follows a purchase from the tap on a pack button through the store's answer, the grant and the
// save to the confirmation. The fixture boots the island, builds buttons in code and subscribes a
// recorder to the message bus, so tests can compare the order of the announcements as well as the
// items gained. Progress is counted in frames: one for the store to answer and three more until
// the grant. A transaction stays pending with the store until the save is on the disk. Boot has to
// come first, since the packs, the bus and the store are ready only after it.
class Heard : public IMessageHandle {
public:
    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnBuyIAP)
            order.push_back("OnBuyIAP " + message.Payload<ZelMessageType::OnBuyIAP>().id);
        if (message.type == ZelMessageType::OnDataChange) order.push_back("OnDataChange");
    }
    // The purchase announcements: each OnBuyIAP and the OnDataChange right after it (the grant's own item
    // changes announce themselves too).
    std::vector<std::string> Purchases() const {
        std::vector<std::string> found;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // rfind from position 0 is a test for the prefix. From OnDataChange, OnBuyIAP a,
            // OnDataChange, OnDataChange the result is OnBuyIAP a, OnDataChange.
            if (order[i].rfind("OnBuyIAP", 0) != 0) continue;
            found.push_back(order[i]);
            // The next message is taken whatever it is, so a missing or displaced OnDataChange
            // shows up as a different list. A purchase followed by its message adds two entries,
            // which the test with two purchases counts on.
            if (i + 1 < order.size()) found.push_back(order[i + 1]);
        }
        return found;
    }
    std::vector<std::string> order;
};

class PurchaseFlow : public testsupport::IslandFixture {
protected:
    // The bus was given the address of heard, which is destroyed right after this body. Without
    // the removal, a message sent later in the teardown would reach a dead object. The bus itself
    // may already be gone, hence the check.
    ~PurchaseFlow() override {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
            bus->RemoveSubscriber(ZelMessageType::OnBuyIAP, &heard);
            bus->RemoveSubscriber(ZelMessageType::OnDataChange, &heard);
        }
    }
    void Boot() {
        RunToIsland();
        ASSERT_NE(ManagerContainer::FindManager<IAPPackController>(), nullptr);
        auto* bus = ManagerContainer::FindManager<MessageManager>();
        // Subscribed only once the island is reached, so the messages of the loading are not
        // recorded.
        bus->AddSubscriber(ZelMessageType::OnBuyIAP, &heard);
        bus->AddSubscriber(ZelMessageType::OnDataChange, &heard);
        ASSERT_TRUE(PurchaseStore::Current().IsInitialized());
    }
    // A pack holding a decoration and gems, sold as an existing product.
    void AddDecorationPack() {
        Pack pack;
        pack.name = "decor_pack";
        // The product is the one shop_gem_1 sells, so a tap on this pack's button has to grant the
        // pack that was tapped and cannot go by the product alone.
        pack.id = "island.shop_gem_1";
        // Items and amounts belong together by position: one d_1 and 25 ss_001.
        pack.items = {"d_1", "ss_001"};
        pack.amounts = {1, 25};
        ManagerContainer::FindManager<IAPPackController>()->packs.packs.push_back(pack);
    }
    // CustomPack sits beside an engine button on the same object, and Tap reaches it through that
    // button's onClick, the way a player would.
    CustomPack* Button(const std::string& packName) {
        engine::GameObject* object = engine::GameObject::Create("pack_button");
        object->AddComponent<engine::Button>();
        auto* pack = object->AddComponent<CustomPack>();
        pack->SetupPack(packName);
        return pack;
    }
    void Tap(CustomPack* pack) { pack->gameObject()->GetComponent<engine::Button>()->onClick.Invoke(); }
    // A decoration that is not in storage counts as 0, so tests can compare the count before and
    // after a purchase.
    int Storage(const std::string& id) {
        for (const CountObject& object : DataWrapperStorage::GetAllObjectsInStorage())
            if (object.id == id) return object.count;
        return 0;
    }
    // Waits for the writer first, as a read could otherwise overtake a save still in its queue. A
    // file that does not exist yet reads as an empty text. One test calls this for the wait alone.
    std::string SavedRecord() {
        engine::OrderedFileWriter::Instance().WaitUntilIdle();
        return engine::DataFolder::ReadAll(DataController::DATA_FILE).value_or("");
    }

    Heard heard;
};

TEST_F(PurchaseFlow, ACompletedPurchaseGrantsStoresSavesAndAnnouncesOnTheThirdFrame) {
    Boot();
    AddDecorationPack();
    CustomPack* button = Button("decor_pack");
    std::vector<std::string> completed;
    button->onPurchaseCompleted.push_back([&](const std::string& name) { completed.push_back(name); });
    const int gems = DataWrapperItem::GetItem("ss_001");
    const int decorations = Storage("d_1");
    const std::string before = SavedRecord();
    Tap(button);
    // 32 hexadecimal digits and 4 hyphens make 36 characters. The id is there directly after the
    // tap, before the store has answered.
    EXPECT_EQ(button->orderId.size(), 36u) << "a GUID in its canonical text";
    Frames(1); // the store answers
    // The store has completed the purchase but keeps it pending, so it can be delivered again
    // should the game stop before the grant is saved.
    ASSERT_EQ(PurchaseStore::Current().Pending().size(), 1u);
    Frames(2);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems) << "not before the third frame";
    // The fourth frame after the tap is the third after the store's answer, and the whole grant
    // happens in it.
    Frames(1);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems + 25);
    EXPECT_EQ(Storage("d_1"), decorations + 1) << "a decoration goes to storage";
    EXPECT_EQ(DataWrapperItem::GetItem("d_1"), 0) << "not to the inventory";
    EXPECT_EQ(heard.Purchases(), (std::vector<std::string>{"OnBuyIAP decor_pack", "OnDataChange"}));
    EXPECT_EQ(completed, std::vector<std::string>{"decor_pack"});
    EXPECT_TRUE(DataWrapperIAP::HasBoughtPack("decor_pack"));
    EXPECT_NE(PlayerPrefController::FirstIAPTimestamp(), 0);
    EXPECT_EQ(PlayerPrefController::DemandIAP(), "default");
    // No frame runs between the grant and this read, so the changed record must have been handed
    // to the writer in the grant's own frame.
    const std::string after = SavedRecord();
    EXPECT_NE(after, before) << "the save is written in the completion's frame";
    // The confirmation waits for the finished write and follows in the next frame. Confirming
    // earlier could lose a paid purchase if the game stopped in between.
    Frames(1);
    EXPECT_TRUE(PurchaseStore::Current().Pending().empty()) << "confirmed once the save is on the disk";
}

TEST_F(PurchaseFlow, AButtonGoneBeforeTheGrantStillGrantsOnceAndAFailureGrantsNothing) {
    Boot();
    const int gems = DataWrapperItem::GetItem("ss_001");
    CustomPack* button = Button("shop_gem_1");
    std::vector<std::string> completed;
    button->onPurchaseCompleted.push_back([&](const std::string& name) { completed.push_back(name); });
    Tap(button);
    Frames(2);
    // Two frames after the tap the store has answered but the grant is not yet due, so the grant
    // must not depend on the button that started it.
    engine::Object::Destroy(button->gameObject());
    Frames(5);
    const Pack* pack = ManagerContainer::FindManager<IAPPackController>()->GetPackByName("shop_gem_1");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems + pack->amounts.front());
    EXPECT_TRUE(completed.empty()) << "the completion event only while the button lives";
    EXPECT_EQ(heard.Purchases(), (std::vector<std::string>{"OnBuyIAP shop_gem_1", "OnDataChange"}));
    // Called only to wait for the disk; the next frame can then confirm the transaction.
    SavedRecord();
    Frames(1);
    EXPECT_TRUE(PurchaseStore::Current().Pending().empty());

    // Emptied so that the check after the failure sees only what the second tap causes.
    heard.order.clear();
    // The store declines the purchases that follow. An empty result means that it accepted the
    // command.
    ASSERT_EQ(PurchaseStore::Current().Apply("fail", "PaymentDeclined"), std::nullopt);
    CustomPack* second = Button("shop_gem_1");
    Tap(second);
    // Six frames are more than the four a successful purchase needs, so a wrong grant would have
    // shown by now.
    Frames(6);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems + pack->amounts.front());
    EXPECT_TRUE(heard.Purchases().empty());
}

TEST_F(PurchaseFlow, SetupTwiceSellsTheSecondPackFromOneRegistration) {
    Boot();
    CustomPack* button = Button("shop_gem_1");
    // The second setup has to replace the product and leave a single listener on the button. A
    // leftover listener would start a second purchase on the same tap.
    button->SetupPack("shop_gem_2");
    EXPECT_EQ(button->productId, "island.shop_gem_2");
    Tap(button);
    Frames(5);
    EXPECT_EQ(heard.Purchases(), (std::vector<std::string>{"OnBuyIAP shop_gem_2", "OnDataChange"}));
    EXPECT_EQ(PurchaseStore::Current().PurchasesStarted(), 1) << "one purchase per tap";
}

TEST_F(PurchaseFlow, APurchaseOfAProductNoPackSellsGrantsNothingAndStaysWithTheStore) {
    Boot();
    auto* packs = ManagerContainer::FindManager<IAPPackController>();
    const int gems = DataWrapperItem::GetItem("ss_001");
    // The completion is raised on the store's event with no tap before it, as for a transaction
    // the store delivers by itself.
    PurchaseStore::Current().OnPurchaseComplete.Invoke(engine::StoreProduct{.id = "island.unknown",
                                                                            .localizedTitle = "",
                                                                            .localizedDescription = "",
                                                                            .localizedPriceString = "",
                                                                            .localizedPrice = 0,
                                                                            .isoCurrencyCode = "USD",
                                                                            .transactionID = "T-unknown"});
    Frames(5);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems);
    EXPECT_TRUE(log.Contains("island.unknown"));
    // The processor must not keep an entry for a product it cannot match to a pack.
    EXPECT_EQ(packs->processor.InProgress(), 0u);
}

TEST_F(PurchaseFlow, ATransactionDeliveredTwiceIsGrantedOnce) {
    Boot();
    const int gems = DataWrapperItem::GetItem("ss_001");
    const Pack* pack = ManagerContainer::FindManager<IAPPackController>()->GetPackByName("shop_gem_1");
    engine::StoreProduct product = *PurchaseStore::Current().GetProduct("island.shop_gem_1");
    // The product is a copy, so giving it a fixed transaction id leaves the store's own entry
    // alone. The id is what marks the three deliveries as the same purchase.
    product.transactionID = "T-twice";
    PurchaseStore::Current().OnPurchaseComplete.Invoke(product);
    // This repeat arrives while the first grant is still waiting for its frame, so it has to be
    // recognised among the purchases in progress.
    PurchaseStore::Current().OnPurchaseComplete.Invoke(product);
    Frames(5);
    // By now the grant is done, and the repeat has to be recognised by the granted transactions on
    // record.
    PurchaseStore::Current().OnPurchaseComplete.Invoke(product);
    Frames(5);
    EXPECT_EQ(DataWrapperItem::GetItem("ss_001"), gems + pack->amounts.front());
    EXPECT_TRUE(DataWrapperIAP::HasGrantedTransaction("T-twice"));
}

// Counts the attribution events with this token. The same list also holds events of other
// services, which the check of the service leaves out.
int Attributions(const std::string& token) {
    int count = 0;
    for (const engine::AnalyticsEvent& event : engine::CloudAnalytics::Current().Events())
        if (event.service == "attribution" && event.name == token) ++count;
    return count;
}

TEST_F(PurchaseFlow, TheFirstPurchaseAloneSendsTheFirstPurchaseEventsAndEachPostsTheCloudCopy) {
    Boot();
    auto* cloud = FirebaseServiceController::Instance();
    ASSERT_NE(cloud, nullptr);
    // A signed-in user is set for the cloud posts counted below.
    cloud->firebaseUser = engine::CloudUser{.userId = "buyer-1", .displayName = "", .email = ""};
    CustomPack* button = Button("shop_gem_1");
    const engine::StoreProduct product = *PurchaseStore::Current().GetProduct("island.shop_gem_1");
    for (int purchase = 1; purchase <= 2; ++purchase) {
        SCOPED_TRACE(purchase);
        // Read anew in both rounds, because the counter keeps growing over the test.
        const int posts = cloud->cloudPosts;
        Tap(button);
        // Exactly one frame for the store and three to the grant, so a post counted here was made
        // in the grant's own frame.
        Frames(4);
        ASSERT_TRUE(heard.Purchases().size() == static_cast<std::size_t>(2 * purchase));
        EXPECT_EQ(cloud->cloudPosts, posts + 1) << "the cloud copy is posted in the completion's frame";
        // Still 1 in the second round, while the custom purchase event below grows to 2.
        EXPECT_EQ(engine::CloudAnalytics::Current().EventsNamed("first_inapp").size(), 1u);
        EXPECT_EQ(Attributions(AdjustController::FIRST_IAP), 1);
        EXPECT_EQ(engine::CloudAnalytics::Current().EventsNamed("in_app_purchase_custom").size(),
                  static_cast<std::size_t>(purchase));
        // The revenue event: the store's price in its currency, with the transaction.
        const auto revenue = [] {
            std::vector<engine::AnalyticsEvent> found;
            for (const engine::AnalyticsEvent& event : engine::CloudAnalytics::Current().Events())
                if (event.service == "attribution" && event.name == CustomPack::RevenueEventToken())
                    found.push_back(event);
            return found;
        }();
        ASSERT_EQ(revenue.size(), static_cast<std::size_t>(purchase));
        EXPECT_EQ(revenue.back().Text("currency"), "USD");
        // The text is parsed back and compared exactly, so the event must carry the price without
        // rounding it.
        EXPECT_EQ(std::stod(revenue.back().Text("revenue")), product.localizedPrice);
        EXPECT_EQ(revenue.back().Text("transaction_id").rfind("GPA.standin-", 0), 0u);
    }
}

TEST_F(PurchaseFlow, ShopButtonsFlyOnlyTheGemsToTheShopAndOtherButtonsFlyEveryItemAtOnce) {
    Boot();
    AddDecorationPack();
    // Names the pool template the flying icons are spawned from, so that GetSpawned returns just
    // these.
    const ObjectTemplate icon{ItemProp::TEMPLATE_NAME};
    ShopPanel* shop = ShopPanel::Instance();
    ASSERT_NE(shop, nullptr);
    shop->Show();
    // Gives the shop time to open before its gem icon serves as the goal of a flight.
    Frames(40);
    struct Case {
        bool shopButton;
        int icons; // "d_1" x 1 and 25 gems
    };
    // One icon flies per unit: the decoration and 25 gems make 26, and the shop's button leaves
    // the decoration out, which makes 25.
    for (const Case c : {Case{false, 26}, Case{true, 25}}) {
        SCOPED_TRACE(c.shopButton);
        // Icons left over from the case before would be counted with the new ones.
        ItemProp::RecycleAll();
        CustomPack* button = Button("decor_pack");
        button->isPackShopPanel = c.shopButton;
        Tap(button);
        Frames(4);
        const std::vector<engine::GameObject*> flying = ObjectPool::GetSpawned(icon);
        ASSERT_EQ(static_cast<int>(flying.size()), c.icons);
        if (!c.shopButton) continue;
        // Just short of the 1 s flight, so the icon has not yet arrived but must already be within
        // 40 units of the goal.
        engine.RunSeconds(0.95);
        const engine::Vector3 at = flying.front()->transform().position();
        const engine::Vector3 gem = shop->gemIcon.Get()->transform().position();
        EXPECT_LT(std::hypot(at.x - gem.x, at.y - gem.y), 40.0f) << "to the shop's gem icon in 1 s";
    }
}

} // namespace
