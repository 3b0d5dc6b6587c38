// The one place a completed store purchase is granted, whichever button started it and whether that
// button still lives: the goods, the bought record, the messages, the immediate save and the cloud post,
// then the purchase analytics. Each store transaction is granted once (its id goes into the save with
// the goods) and is confirmed to the store only once that save is on the disk; until then the store
// keeps it pending and delivers it again at the next start.
#pragma once

#include "engine/scene/WeakRef.h"
#include "engine/services/PurchaseStore.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class CustomPack;

class PurchaseProcessor {
public:
    // Frames between the store's completion and the grant.
    static constexpr int GRANT_DELAY_FRAMES = 3;

    // Listens to the store and starts it. Once; later calls change nothing.
    void Start();

    // A button started the purchase of `productId` for its pack: the completion of that product goes to
    // this pack name and order id, and the icons and completion event to the button while it lives.
    void NoteStart(const std::string& productId, const std::string& packName, const std::string& orderId,
                   engine::WeakRef<CustomPack> button);

    // The store reported a completed purchase (also a transaction delivered again).
    void OnPurchaseComplete(const engine::StoreProduct& product);
    // The store reported a failure: the starting button logs its reason and its overlay shows it; nothing
    // is granted.
    void OnPurchaseFailed(const engine::PurchaseFailureDescription& failure);
    void OnPurchaseFailed(const engine::StoreProduct* product,
                          const engine::PurchaseFailureDescription& failure);

    // Transactions granted whose save did not reach the disk yet.
    const std::vector<std::string>& AwaitingSave() const { return awaitingSave_; }
    // Product ids of the transactions in hand (between completion and grant).
    std::size_t InProgress() const { return inProgress_.size(); }

private:
    struct Start_ {
        std::string productId;
        std::string packName;
        std::string orderId;
        engine::WeakRef<CustomPack> button;
    };
    struct Job {
        engine::StoreProduct product;
        std::string transactionId;
        std::string productId;
        std::string packName;
        std::string orderId;
        engine::WeakRef<CustomPack> button;
        int framesLeft = GRANT_DELAY_FRAMES;
    };
    // The store's answer on the purchase overlay: through the starting button while it lives, else on the
    // overlay itself while it is shown.
    static void ShowCompletion(const engine::WeakRef<CustomPack>& button,
                               const engine::StoreProduct& product);
    static void ShowFailure(const engine::WeakRef<CustomPack>& button, const engine::StoreProduct* product,
                            const engine::PurchaseFailureDescription& failure);
    void Wait(std::shared_ptr<Job> job);
    void Grant(const Job& job);
    void ConfirmAfterSave(const std::string& transactionId);
    void WaitForSave(const std::string& transactionId);
    void ConfirmSaved();

    bool started_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    std::vector<Start_> starts_;
    std::vector<std::string> inProgress_;
    std::vector<std::string> writing_;      // saved, the write not yet through
    std::vector<std::string> awaitingSave_; // for the next save that reaches the disk
    bool hooked_ = false;
};

} // namespace game
