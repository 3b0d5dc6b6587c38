// Stand-in for the store purchase service: a catalogue of products, purchases whose outcome comes on a
// later frame (never inside the purchase call), failures with the store's reason codes, restores, and
// transactions that stay pending until the game confirms them. Pending transactions are kept in
// "store/transactions.json" under the data folder and delivered again when the store starts next time.
// The catalogue comes from the shipped "iap_packs" (one product per distinct pack id) and "iap_tiers"
// (prices, shown as "$4.99" in "USD").
// Scripted by the stand-in settings "succeed", "fail REASON", "cancel", "delay S" and "preorder".
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/EngineService.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The store's failure reasons, by code.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

// "PaymentDeclined" for PaymentDeclined...; "Unknown" for a code outside the list.
const char* PurchaseFailureReasonName(int code);
// The reason of a name (as PurchaseFailureReasonName writes it); none for another text.
std::optional<PurchaseFailureReason> PurchaseFailureReasonOf(const std::string& name);

struct StoreProduct {
    std::string id;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string localizedPriceString; // "$4.99"
    double localizedPrice = 0;
    std::string isoCurrencyCode = "USD";
    // Set on the product a purchase event carries: the transaction it reports.
    std::string transactionID;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

class PurchaseStore : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;
    static constexpr const char* PENDING_FILE = "store/transactions.json";
    static constexpr const char* CURRENCY = "USD";

    static PurchaseStore& Current();

    // Reads the catalogue, then, on a later frame, finishes initialising and delivers the transactions
    // still pending from earlier runs (and the pre-order product when that switch is on). Once per run;
    // later calls change nothing.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    bool HasProduct(const std::string& productId) const { return products_.count(productId) != 0; }
    // None for a product the catalogue lacks.
    const StoreProduct* GetProduct(const std::string& productId) const;
    const std::map<std::string, StoreProduct>& Products() const { return products_; }

    // Starts a purchase: the outcome is raised on a later frame as scripted. A product the catalogue lacks
    // fails with ProductUnavailable; a purchase while the store has not initialised fails with
    // PurchasingUnavailable.
    void InitiatePurchase(const std::string& productId);
    // A completed purchase stays pending (and is delivered again at the next start) until confirmed.
    void ConfirmPendingPurchase(const std::string& transactionId);
    struct Transaction {
        std::string transactionId;
        std::string productId;
    };
    const std::vector<Transaction>& Pending() const { return pending_; }
    // Restores earlier purchases: `done` runs on a later frame with success and a message.
    void RestoreTransactions(std::function<void(bool, const std::string&)> done);

    Event<const StoreProduct&> OnPurchaseComplete;
    Event<const StoreProduct*, const PurchaseFailureDescription&> OnPurchaseFailed;
    // Raised once, when the store has finished initialising (before the transactions delivered again):
    // the purchase buttons registered with the store refresh their texts then.
    Event<> OnInitialized;

    // ---- Script ----
    enum class Outcome { Succeed, Fail, Cancel };
    Outcome outcome = Outcome::Succeed;
    PurchaseFailureReason failReason = PurchaseFailureReason::PaymentDeclined;
    double delaySeconds = 0;
    // Delivers the pre-order product once, like a purchase, when the store starts (or on a later frame
    // when it has started already).
    bool deliverPreorder = false;
    std::string preorderProductId = "island.preorder";
    // "succeed", "fail REASON" (a reason name), "cancel", "delay S", "preorder"; the error says what is
    // wrong.
    std::optional<std::string> Apply(const std::string& setting, const std::string& value);
    static std::optional<std::string> Check(const std::string& setting, const std::string& value);

    int PurchasesStarted() const { return purchasesStarted_; }

private:
    void LoadCatalogue();
    void LoadPending();
    bool SavePending();
    std::string NewTransactionId();
    void Deliver(const std::string& productId, const std::string& transactionId);
    void DeliverPreorder();

    bool started_ = false;
    bool initialized_ = false;
    bool preorderDelivered_ = false;
    int purchasesStarted_ = 0;
    long long nextTransaction_ = 1;
    std::map<std::string, StoreProduct> products_;
    std::vector<Transaction> pending_;
};

} // namespace engine
