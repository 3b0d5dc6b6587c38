// The store stand-in: the catalogue from the shipped pack texts, outcomes on a later frame as scripted,
// pending transactions kept in the data folder and delivered again at the next start, restore, the
// pre-order delivery and the script's settings.
#include "engine/services/PurchaseStore.h"
#include "engine/io/DataFolder.h"
#include "engine/services/StandIns.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <string>
#include <vector>

namespace {

using engine::PurchaseFailureReason;
using engine::PurchaseStore;
using engine::StoreProduct;

class PurchaseStoreTest : public testsupport::EngineFixture {
protected:
    testsupport::TempDataFolder folder;
    std::vector<std::string> heard; // "complete PRODUCT TRANSACTION" or "fail PRODUCT REASON"

    // Subscribes before Initialize, so events delivered in the very frame that finishes
    // initialisation are heard too. The single frame is what makes the store ready; a test that
    // calls Listen itself must keep the same order.
    PurchaseStore& Started() {
        PurchaseStore& store = PurchaseStore::Current();
        Listen(store);
        store.Initialize();
        Frames(1);
        return store;
    }
    // The lambdas write into this fixture's list. On failure the product pointer is ignored and
    // the id is taken from the description, which names the product even when the catalogue has
    // none, as with "island.nothing".
    void Listen(PurchaseStore& store) {
        store.OnPurchaseComplete.Subscribe([this](const StoreProduct& product) {
            heard.push_back("complete " + product.id + " " + product.transactionID);
        });
        store.OnPurchaseFailed.Subscribe(
            [this](const StoreProduct*, const engine::PurchaseFailureDescription& failure) {
                heard.push_back("fail " + failure.productId + " " +
                                engine::PurchaseFailureReasonName(static_cast<int>(failure.reason)));
            });
    }
};

TEST_F(PurchaseStoreTest, TheCatalogueHoldsEveryPackProductWithItsTierPriceInDollars) {
    PurchaseStore& store = PurchaseStore::Current();
    store.Initialize();
    EXPECT_FALSE(store.IsInitialized()) << "initialisation finishes on a later frame";
    Frames(1);
    ASSERT_TRUE(store.IsInitialized());
    // The price is checked in its two forms, the text shown to players and the number with its
    // currency code, since they are separate fields.
    const StoreProduct* gems = store.GetProduct("island.shop_gem_2");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->localizedPriceString, "$4.99");
    EXPECT_DOUBLE_EQ(gems->localizedPrice, 4.99);
    EXPECT_EQ(gems->isoCurrencyCode, "USD");
    EXPECT_TRUE(store.HasProduct("island.piggy_bank"));
    EXPECT_FALSE(store.HasProduct("island.nothing"));
}

TEST_F(PurchaseStoreTest, OutcomesComeOnALaterFrameAsScripted) {
    PurchaseStore& store = Started();
    struct Case {
        std::string setting, value, product, expected;
    };
    // The rows share one store and a setting stays in force, so order matters: the last row
    // switches back from "cancel" to "succeed". Its ProductUnavailable therefore comes from the
    // unknown id and not from a scripted failure.
    const std::vector<Case> cases = {
        {"fail", "PaymentDeclined", "island.shop_gem_1", "fail island.shop_gem_1 PaymentDeclined"},
        {"fail", "DuplicateTransaction", "island.shop_gem_1", "fail island.shop_gem_1 DuplicateTransaction"},
        {"cancel", "", "island.shop_gem_1", "fail island.shop_gem_1 UserCancelled"},
        {"succeed", "", "island.nothing", "fail island.nothing ProductUnavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + " " + c.value + " " + c.product);
        // Cleared for each row, because the comparison below is with the whole list and an older
        // event would break it.
        heard.clear();
        ASSERT_EQ(store.Apply(c.setting, c.value), std::nullopt);
        store.InitiatePurchase(c.product);
        EXPECT_TRUE(heard.empty()) << "never inside the purchase call";
        Frames(1);
        EXPECT_EQ(heard, std::vector<std::string>{c.expected});
        EXPECT_TRUE(store.Pending().empty()) << "a failure leaves nothing pending";
    }

    heard.clear();
    ASSERT_EQ(store.Apply("succeed", ""), std::nullopt);
    store.InitiatePurchase("island.shop_gem_1");
    // The same product is bought twice before a frame runs. Both purchases must be kept apart,
    // giving two events and two pending transactions.
    store.InitiatePurchase("island.shop_gem_1");
    Frames(1);
    ASSERT_EQ(heard.size(), 2u);
    ASSERT_EQ(store.Pending().size(), 2u);
    EXPECT_NE(store.Pending()[0].transactionId, store.Pending()[1].transactionId) << "new ids each time";
    // Events come in the order of the purchases, so the first one heard carries the id of the
    // first pending entry.
    EXPECT_EQ(heard[0], "complete island.shop_gem_1 " + store.Pending()[0].transactionId);

    heard.clear();
    ASSERT_EQ(store.Apply("delay", "2"), std::nullopt);
    store.InitiatePurchase("island.shop_gem_1");
    // With a delay of 2 s the event must be absent at 1.5 s and present at 2.5 s; the half second
    // on either side keeps frame rounding out of the result.
    engine.RunSeconds(1.5);
    EXPECT_TRUE(heard.empty());
    engine.RunSeconds(1);
    EXPECT_EQ(heard.size(), 1u);
}

// Two runs one after the other on the same data folder: one engine at a time.
TEST(PurchaseStoreRestartTest, AnUnconfirmedTransactionIsDeliveredAgainAtTheNextStartAndAConfirmedOneIsNot) {
    // Both runs see the same wall-clock time, so ids that differ at the end differ for some other
    // reason than the time of day.
    engine::WallClock::UseFixed(1767225600.0);
    testsupport::TempDataFolder folder;
    std::vector<std::string> heard;
    // Run once for each engine and before Initialize, so a redelivered transaction finds its
    // listener. The list lives outside both run scopes and outlasts the engines.
    auto listen = [&heard](PurchaseStore& store) {
        store.OnPurchaseComplete.Subscribe([&heard](const StoreProduct& product) {
            heard.push_back("complete " + product.id + " " + product.transactionID);
        });
    };
    std::string kept, confirmed;
    {
        engine::Engine first;
        PurchaseStore& store = PurchaseStore::Current();
        listen(store);
        store.Initialize();
        first.RunFrames(1);
        store.InitiatePurchase("island.shop_gem_1");
        store.InitiatePurchase("island.shop_gem_2");
        first.RunFrames(1);
        ASSERT_EQ(store.Pending().size(), 2u);
        // Entry 0 is shop_gem_1, which gets confirmed, and entry 1 is shop_gem_2, which stays
        // open. The ids are copied out because they are compared again after this engine is gone.
        confirmed = store.Pending()[0].transactionId;
        kept = store.Pending()[1].transactionId;
        store.ConfirmPendingPurchase(confirmed);
        // One transaction is still unconfirmed, so the pending file must be on disk before this
        // run ends; the next run has nothing else to learn of it from.
        EXPECT_TRUE(engine::DataFolder::Exists(PurchaseStore::PENDING_FILE));
    }
    heard.clear();
    {
        engine::Engine next;
        PurchaseStore& store = PurchaseStore::Current();
        listen(store);
        store.Initialize();
        // Redelivery waits for a frame as well: Initialize itself must not call the listeners.
        EXPECT_TRUE(heard.empty());
        next.RunFrames(1);
        // Comparing the whole list shows two things at once: the open purchase came back under its
        // old id, and the confirmed one did not come back.
        EXPECT_EQ(heard, std::vector<std::string>{"complete island.shop_gem_2 " + kept});
        store.InitiatePurchase("island.shop_gem_1");
        next.RunFrames(1);
        // One redelivery and one new purchase make two; a third entry would mean the open
        // transaction was delivered again within the same run.
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_NE(heard[1], "complete island.shop_gem_1 " + confirmed) << "ids are not reused across runs";
        EXPECT_NE(heard[1], "complete island.shop_gem_1 " + kept);
    }
    engine::WallClock::UseSystem();
}

TEST_F(PurchaseStoreTest, AFileThatDoesNotReadIsKeptAsideAndTheStoreStillStarts) {
    // Written before the store starts, so that the start itself meets the broken text.
    ASSERT_TRUE(engine::DataFolder::Write(PurchaseStore::PENDING_FILE, "{not json"));
    PurchaseStore& store = Started();
    EXPECT_TRUE(store.IsInitialized());
    EXPECT_TRUE(store.Pending().empty());
    EXPECT_TRUE(engine::DataFolder::Exists("store/transactions.unread.json"));
    EXPECT_TRUE(log.Contains("does not read"));
}

TEST_F(PurchaseStoreTest, RestoreSucceedsAndThePreorderIsDeliveredOnce) {
    PurchaseStore& store = Started();
    std::vector<std::string> restored;
    // The callback must not run inside the call, hence the empty list checked before the frame.
    store.RestoreTransactions([&](bool ok, const std::string&) { restored.push_back(ok ? "ok" : "no"); });
    EXPECT_TRUE(restored.empty());
    Frames(1);
    EXPECT_EQ(restored, std::vector<std::string>{"ok"});

    // Goes through StandIns by service name, the way a script does, instead of calling Apply on
    // the store.
    ASSERT_EQ(engine::StandIns::Apply("store", "preorder", ""), std::nullopt);
    Frames(2);
    ASSERT_EQ(heard.size(), 1u);
    // rfind with position 0 can match only at the front, so this is a prefix test. The transaction
    // id after the last space is not known here and is left out of it.
    EXPECT_EQ(heard[0].rfind("complete " + store.preorderProductId + " ", 0), 0u);
    // The second request is still accepted as a setting; only the delivery is held back.
    ASSERT_EQ(engine::StandIns::Apply("store", "preorder", ""), std::nullopt);
    Frames(2);
    EXPECT_EQ(heard.size(), 1u) << "delivered once";
}

TEST_F(PurchaseStoreTest, TheScriptReadsItsSettings) {
    struct Case {
        std::string line;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"succeed", true},
                                           {"fail PaymentDeclined", true},
                                           {"fail", false},
                                           {"fail Broke", false},
                                           {"cancel", true},
                                           {"delay 3", true},
                                           {"delay -1", false},
                                           {"preorder", true},
                                           {"hold", false}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(engine::StandIns::ApplyLine("store", c.line) == std::nullopt, c.ok);
    }
}

} // namespace
