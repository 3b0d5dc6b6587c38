// Store stand-in: catalogue from the shipped pack texts, outcomes on later frames through the main-thread
// dispatcher, pending transactions kept in the data folder.
#include "engine/services/PurchaseStore.h"

#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/MainThreadDispatcher.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

// Simulates an in-app store, from catalogue to confirmed purchase. Initialize loads products and
// unconfirmed transactions at once, then on a later frame announces itself and delivers those
// transactions again. A purchase ends in OnPurchaseFailed or, through Deliver, in
// OnPurchaseComplete, both raised from work posted by Later and not inside the call. A delivered
// transaction stays in pending_ and in its file until ConfirmPendingPurchase removes it, so one
// left unconfirmed comes back in the next run.
constexpr const char* REASON_NAMES[] = {
    "PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",   "SignatureInvalid",
    "UserCancelled",         "PaymentDeclined",         "DuplicateTransaction", "Unknown",
};
// A name's position in the table is the number both conversions below use, so the order has to
// match the values of PurchaseFailureReason.
constexpr int REASON_COUNT = static_cast<int>(sizeof(REASON_NAMES) / sizeof(REASON_NAMES[0]));

// Runs `work` on a frame after this one, after `delay` seconds of the engine's clock, while the engine
// that posted it still has its store.
void Later(double delay, std::function<void(PurchaseStore&)> work) {
    // The engine is captured and the store looked up when the work runs; work whose store is gone
    // by then is dropped.
    Engine* engine = &Engine::Current();
    const double due = engine->unscaledTime() + delay;
    MainThreadDispatcher::Instance().PostAfterFrame(
        MainThreadDispatcher::CurrentFrame(), [engine, due, work = std::move(work)]() mutable {
            PurchaseStore* store = engine->FindService<PurchaseStore>();
            if (store == nullptr) return;
            // Not due yet, so the work posts itself again with the time left. With due at 12.0 and
            // the clock at 11.5 it waits another 0.5. The small tolerance keeps rounding from
            // costing an extra frame.
            if (engine->unscaledTime() + 1e-9 < due) {
                Later(due - engine->unscaledTime(), std::move(work));
                return;
            }
            work(*store);
        });
}

// Always two decimals: 5 gives "$5.00".
std::string PriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", price);
    return text;
}

} // namespace

// Takes a plain number, so a code outside the table is answered with "Unknown" and does not read
// past its end.
const char* PurchaseFailureReasonName(int code) {
    if (code < 0 || code >= REASON_COUNT) return "Unknown";
    return REASON_NAMES[code];
}

// The match is exact, including case. Check uses the empty result to refuse a "fail" setting.
std::optional<PurchaseFailureReason> PurchaseFailureReasonOf(const std::string& name) {
    for (int i = 0; i < REASON_COUNT; ++i)
        if (name == REASON_NAMES[i]) return static_cast<PurchaseFailureReason>(i);
    return std::nullopt;
}

PurchaseStore& PurchaseStore::Current() {
    return Engine::Current().Service<PurchaseStore>();
}

void PurchaseStore::Initialize() {
    // Later calls do nothing, so the catalogue is loaded once and pending transactions are not
    // delivered a second time.
    if (started_) return;
    started_ = true;
    LoadCatalogue();
    LoadPending();
    Later(0, [](PurchaseStore& store) {
        // Set before the event, so a listener may start a purchase from inside it. Until this
        // frame, purchases fail as unavailable.
        store.initialized_ = true;
        store.OnInitialized.Invoke();
        // Delivered again: what an earlier run bought and never confirmed.
        const std::vector<Transaction> again = store.pending_;
        // Loops over a copy, because a listener may confirm during Deliver, and that erases from
        // pending_.
        for (const Transaction& transaction : again)
            store.Deliver(transaction.productId, transaction.transactionId);
        // Has to follow the loop: DeliverPreorder adds its own transaction to pending_, and run
        // earlier it would be copied and delivered twice.
        if (store.deliverPreorder) store.DeliverPreorder();
    });
}

// Prices are read first because `add` looks them up by product id. A product without a price entry
// stays in the catalogue at 0.00.
void PurchaseStore::LoadCatalogue() {
    products_.clear();
    std::map<std::string, double> prices;
    if (auto text = Resources::LoadText("iap_tiers")) {
        const nlohmann::json tiers = nlohmann::json::parse(*text, nullptr, false);
        if (tiers.is_array()) {
            for (const auto& tier : tiers) {
                if (!tier.is_object() || !tier.contains("id") || !tier["id"].is_string()) continue;
                const double price = tier.value("price", 0.0);
                // emplace keeps the first entry, so a repeated tier id does not change the price.
                prices.emplace(tier["id"].get<std::string>(), price);
            }
        } else {
            Log::Error("store stand-in: iap_tiers is not a JSON array; every product costs $0.00");
        }
    }
    auto add = [this, &prices](const std::string& id, const std::string& title) {
        // The first product with an id wins; repeats and empty ids are ignored.
        if (id.empty() || products_.count(id) != 0) return;
        StoreProduct product;
        product.id = id;
        product.localizedTitle = title;
        product.localizedDescription = title;
        auto price = prices.find(id);
        product.localizedPrice = price != prices.end() ? price->second : 0.0;
        // Rounded as the store shows it.
        product.localizedPrice = std::round(product.localizedPrice * 100.0) / 100.0;
        // Made from the rounded number, so text and number agree: 4.994 becomes 4.99 and "$4.99".
        product.localizedPriceString = PriceText(product.localizedPrice);
        product.isoCurrencyCode = CURRENCY;
        products_.emplace(id, std::move(product));
    };
    if (auto text = Resources::LoadText("iap_packs")) {
        const nlohmann::json packs = nlohmann::json::parse(*text, nullptr, false);
        if (packs.is_object() && packs.contains("packs") && packs["packs"].is_array()) {
            for (const auto& pack : packs["packs"]) {
                if (!pack.is_object() || !pack.contains("id") || !pack["id"].is_string()) continue;
                add(pack["id"].get<std::string>(),
                    pack.contains("name") && pack["name"].is_string() ? pack["name"].get<std::string>() : "");
            }
        } else {
            Log::Error("store stand-in: iap_packs has no \"packs\" list; the catalogue is empty");
        }
    } else {
        Log::Error("store stand-in: iap_packs is missing; the catalogue is empty");
    }
    // Added last, so a pack with the same id keeps its own title, and added even when the pack
    // list could not be read.
    add(preorderProductId, "pre-order");
}

void PurchaseStore::LoadPending() {
    pending_.clear();
    if (!DataFolder::Exists(PENDING_FILE)) return;
    std::string error;
    auto text = DataFolder::ReadAll(PENDING_FILE, &error);
    // A failed read is turned into a discarded value so that it takes the same path as text that
    // does not parse.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false)
                                     : nlohmann::json(nlohmann::json::value_t::discarded);
    if (json.is_discarded() || !json.is_object()) {
        // Kept aside, not lost: the transactions in it are still the store's to deliver.
        Log::Error(std::string("store stand-in: ") + PENDING_FILE + " does not read; kept aside");
        // Must happen before the next SavePending, which writes PENDING_FILE anew from the list
        // that is empty at this point.
        DataFolder::KeepAside(PENDING_FILE, "store/transactions.unread.json");
        return;
    }
    // The counter goes on from the earlier run so that ids are not used again; a stored 0 or
    // negative number is raised to 1.
    if (json.contains("next") && json["next"].is_number_integer())
        nextTransaction_ = std::max<long long>(1, json["next"].get<long long>());
    if (json.contains("pending") && json["pending"].is_array()) {
        for (const auto& entry : json["pending"]) {
            // A malformed entry is skipped by itself, and the others still load.
            if (!entry.is_object() || !entry.contains("transactionId") || !entry.contains("productId") ||
                !entry["transactionId"].is_string() || !entry["productId"].is_string())
                continue;
            pending_.push_back(
                {entry["transactionId"].get<std::string>(), entry["productId"].get<std::string>()});
        }
    }
}

bool PurchaseStore::SavePending() {
    nlohmann::json list = nlohmann::json::array();
    for (const Transaction& transaction : pending_)
        list.push_back({{"transactionId", transaction.transactionId}, {"productId", transaction.productId}});
    // The counter is saved beside the list because confirmed transactions leave it: with 1 to 3
    // confirmed, the list is empty but "next" is still 4.
    const nlohmann::json json = {{"next", nextTransaction_}, {"pending", list}};
    std::string error;
    if (!DataFolder::Write(PENDING_FILE, json.dump(2), &error)) {
        Log::Error(std::string("store stand-in: ") + PENDING_FILE + " could not be written: " + error);
        return false;
    }
    return true;
}

// With the counter at 7 this gives "GPA.standin-7" and leaves 8. The new count reaches the file
// only with the caller's SavePending.
std::string PurchaseStore::NewTransactionId() {
    const std::string id = "GPA.standin-" + std::to_string(nextTransaction_++);
    return id;
}

// Null for an unknown id. The pointer leads into products_, so it must not be kept across
// LoadCatalogue, which clears them.
const StoreProduct* PurchaseStore::GetProduct(const std::string& productId) const {
    auto it = products_.find(productId);
    return it != products_.end() ? &it->second : nullptr;
}

void PurchaseStore::Deliver(const std::string& productId, const std::string& transactionId) {
    // Works on a copy, so the transaction id does not stick to the catalogue entry. A product no
    // longer in the catalogue is still delivered, with just its two ids filled in.
    StoreProduct product;
    if (const StoreProduct* known = GetProduct(productId)) product = *known;
    product.id = productId;
    product.transactionID = transactionId;
    OnPurchaseComplete.Invoke(product);
}

void PurchaseStore::DeliverPreorder() {
    if (preorderDelivered_) return;
    // Set before the listeners run, so a second request made by one of them delivers nothing.
    // SavePending does not write this flag, so it holds for this store object only.
    preorderDelivered_ = true;
    const std::string id = NewTransactionId();
    pending_.push_back({id, preorderProductId});
    // Listed and saved before delivery: a listener that confirms at once finds the transaction,
    // and a run that ends before confirming has it on file.
    SavePending();
    Deliver(preorderProductId, id);
}

void PurchaseStore::InitiatePurchase(const std::string& productId) {
    ++purchasesStarted_;
    Log::Info("store stand-in: purchase of " + productId);
    // Builds the work for a failure. The product is looked up when that work runs, and listeners
    // get null for an id the catalogue does not have.
    auto fail = [productId](PurchaseFailureReason reason, std::string message) {
        return [productId, reason, message = std::move(message)](PurchaseStore& store) {
            PurchaseFailureDescription failure{.productId = productId, .reason = reason, .message = message};
            store.OnPurchaseFailed.Invoke(store.GetProduct(productId), failure);
        };
    };
    // These two refusals come before the script and ignore its delay: even with "succeed" set, an
    // unknown product fails on a later frame.
    if (!initialized_) {
        Later(0, fail(PurchaseFailureReason::PurchasingUnavailable, "the store has not initialised"));
        return;
    }
    if (!HasProduct(productId)) {
        Later(0, fail(PurchaseFailureReason::ProductUnavailable, "no product " + productId));
        return;
    }
    // Outcome, reason and delay are taken at the call, so changing the script does not affect
    // purchases under way.
    switch (outcome) {
    case Outcome::Fail:
        Later(delaySeconds, fail(failReason, "scripted failure"));
        return;
    case Outcome::Cancel:
        Later(delaySeconds, fail(PurchaseFailureReason::UserCancelled, "the player cancelled"));
        return;
    case Outcome::Succeed:
        break;
    }
    Later(delaySeconds, [productId](PurchaseStore& store) {
        // The id is taken when the purchase completes, so a purchase that fails or is cancelled
        // uses none.
        const std::string id = store.NewTransactionId();
        store.pending_.push_back({id, productId});
        store.SavePending();
        store.Deliver(productId, id);
    });
}

void PurchaseStore::ConfirmPendingPurchase(const std::string& transactionId) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->transactionId == transactionId) {
            // The erase invalidates the iterator, so the loop must end here. An unknown or already
            // confirmed id changes nothing and writes no file.
            pending_.erase(it);
            SavePending();
            return;
        }
    }
}

// Reports success without delivering anything; unconfirmed transactions are delivered again by
// Initialize.
void PurchaseStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    Later(0, [done = std::move(done)](PurchaseStore&) {
        if (done) done(true, "restored by the store stand-in");
    });
}

std::optional<std::string> PurchaseStore::Check(const std::string& setting, const std::string& value) {
    if (setting == "succeed" || setting == "cancel" || setting == "preorder") {
        if (!value.empty()) return "\"" + setting + "\" takes no value";
        return std::nullopt;
    }
    if (setting == "fail") {
        if (!PurchaseFailureReasonOf(value)) {
            std::string names;
            for (int i = 0; i < REASON_COUNT; ++i)
                names.append(i == 0 ? "" : ", ").append(REASON_NAMES[i]);
            return "\"fail\" needs a reason: " + names;
        }
        return std::nullopt;
    }
    if (setting == "delay") {
        double seconds = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // The whole text has to be a number: "1.5" passes, "1.5s" stops before its end and is
        // refused. from_chars also reads "inf" and "nan", hence the finite test.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
            !std::isfinite(seconds) || seconds < 0)
            return "\"delay\" needs a number of seconds, 0 or more";
        return std::nullopt;
    }
    return "unknown setting \"" + setting + "\" (succeed, fail REASON, cancel, delay S, preorder)";
}

std::optional<std::string> PurchaseStore::Apply(const std::string& setting, const std::string& value) {
    // Refused settings change nothing, and the conversions below rely on this check: the reason
    // name is known and the delay is a number.
    if (auto error = Check(setting, value)) return error;
    if (setting == "succeed") outcome = Outcome::Succeed;
    if (setting == "cancel") outcome = Outcome::Cancel;
    if (setting == "fail") {
        outcome = Outcome::Fail;
        failReason = *PurchaseFailureReasonOf(value);
    }
    // Outcome and delay are independent: "delay 2" after "cancel" gives a cancellation two seconds
    // later.
    if (setting == "delay") delaySeconds = std::stod(value);
    if (setting == "preorder") {
        deliverPreorder = true;
        // Before initialisation the flag is enough, as Initialize's posted work reads it.
        // Afterwards the delivery is posted here, and DeliverPreorder's guard stops repeats.
        if (initialized_) Later(0, [](PurchaseStore& store) { store.DeliverPreorder(); });
    }
    return std::nullopt;
}

} // namespace engine
