// The purchase processor: the grant of a completed purchase three frames after the store reported it, the
// save, and the store's confirmation once that save is on the disk.
#include "liveops/purchases/PurchaseProcessor.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "core/text/GameUtils.h"
#include "data/accessors/offers/DataWrapperIAP.h"
#include "data/accessors/player/DataWrapperItem.h"
#include "data/accessors/player/DataWrapperStorage.h"
#include "data/save/DataController.h"
#include "data/save/PlayerPrefController.h"
#include "data/tables/ConfigWrapperDecoration.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/OrderedFileWriter.h"
#include "engine/scene/MainThreadDispatcher.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"
#include "liveops/purchases/IAPTransactionStatus.h"
#include "liveops/purchases/ZelIAPButton.h"
#include "platform/AdjustController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#include <algorithm>

namespace game {

namespace {
// Carries a store transaction from the store's report to its confirmation. A completion is matched
// to a noted start or to a pack, waits some frames, is granted and saved, and is confirmed once
// the write has succeeded. Meanwhile its id moves through inProgress_, writing_ and awaitingSave_,
// which together keep a repeated report from being granted twice. Callbacks that outlive the call
// hold the alive_ token, so they do nothing once the processor is gone.
constexpr const char* GEMS = "ss_001";
constexpr int PROGRESS_GRANTED = 8;
} // namespace

// Both handlers are subscribed before the store is initialized, so a transaction reported during
// initialization already finds them.
void PurchaseProcessor::Start() {
    if (started_) return;
    started_ = true;
    engine::PurchaseStore& store = engine::PurchaseStore::Current();
    store.OnPurchaseComplete.Subscribe(
        [this](const engine::StoreProduct& product) { OnPurchaseComplete(product); }, alive_);
    store.OnPurchaseFailed.Subscribe(
        [this](const engine::StoreProduct* product, const engine::PurchaseFailureDescription& failure) {
            OnPurchaseFailed(product, failure);
        },
        alive_);
    store.Initialize();
}

// Looks the product up for callers that have only the description. A null product is passed on and
// only costs the overlay the reason's name.
void PurchaseProcessor::OnPurchaseFailed(const engine::PurchaseFailureDescription& failure) {
    OnPurchaseFailed(engine::PurchaseStore::Current().GetProduct(failure.productId), failure);
}

void PurchaseProcessor::OnPurchaseFailed(const engine::StoreProduct* product,
                                         const engine::PurchaseFailureDescription& failure) {
    // The oldest start of the product ends here: a later completion of it belongs to a later start.
    auto start = std::find_if(starts_.begin(), starts_.end(),
                              [&failure](const Start_& s) { return s.productId == failure.productId; });
    // Stays empty when no start matches; the failure then reaches only an overlay that is already
    // shown.
    engine::WeakRef<CustomPack> button;
    if (start != starts_.end()) {
        // Taken out before the erase, which invalidates the iterator.
        button = start->button;
        starts_.erase(start);
    }
    if (CustomPack* pack = button.Get()) pack->OnFailPurchase(static_cast<int>(failure.reason));
    ShowFailure(button, product, failure);
}

// Exactly one route is used: a living button with a ZelIAPButton gets the answer, and only without
// one is the overlay addressed directly. The PanelShown test keeps a late completion from acting
// on an overlay that is already closed.
void PurchaseProcessor::ShowCompletion(const engine::WeakRef<CustomPack>& button,
                                       const engine::StoreProduct& product) {
    CustomPack* pack = button.Get();
    if (ZelIAPButton* iap = pack != nullptr ? pack->iapButton.Get() : nullptr) {
        iap->OnCompletePurchase(product);
        return;
    }
    IAPTransactionStatus* overlay = IAPTransactionStatus::Instance();
    if (overlay != nullptr && overlay->PanelShown())
        overlay->ShowStatus(true, &product, IAPTransactionStatus::SUCCESS_REASON);
}

// Chooses its route as ShowCompletion does. The product may be null here, and both routes pass it
// on unchanged.
void PurchaseProcessor::ShowFailure(const engine::WeakRef<CustomPack>& button,
                                    const engine::StoreProduct* product,
                                    const engine::PurchaseFailureDescription& failure) {
    CustomPack* pack = button.Get();
    if (ZelIAPButton* iap = pack != nullptr ? pack->iapButton.Get() : nullptr) {
        iap->OnFailPurchase(product, failure);
        return;
    }
    IAPTransactionStatus* overlay = IAPTransactionStatus::Instance();
    if (overlay != nullptr && overlay->PanelShown())
        overlay->ShowStatus(false, product, static_cast<int>(failure.reason));
}

// Starts are kept in order of arrival and are not merged, so two starts of one product need two
// answers, and each answer uses up the oldest one.
void PurchaseProcessor::NoteStart(const std::string& productId, const std::string& packName,
                                  const std::string& orderId, engine::WeakRef<CustomPack> button) {
    starts_.push_back({productId, packName, orderId, std::move(button)});
}

// Decides whether a reported transaction is new and which pack it pays for, then queues the grant.
// Nothing is granted inside the store's own call.
void PurchaseProcessor::OnPurchaseComplete(const engine::StoreProduct& product) {
    const std::string& transaction = product.transactionID;
    // The id is the key for every duplicate check and for the confirmation, so a purchase without
    // one cannot be tracked.
    if (transaction.empty()) {
        engine::Log::Error("A completed purchase of " + product.id +
                           " has no transaction id; nothing is granted");
        return;
    }
    // The three lists cover the stages before confirmation: waiting for the grant, write under
    // way, and waiting for a later save. A repeat in any of them is dropped, since the first
    // report will finish the work.
    if (std::find(inProgress_.begin(), inProgress_.end(), transaction) != inProgress_.end()) return;
    if (std::find(awaitingSave_.begin(), awaitingSave_.end(), transaction) != awaitingSave_.end()) return;
    if (std::find(writing_.begin(), writing_.end(), transaction) != writing_.end()) return;
    if (DataWrapperIAP::Instance() != nullptr && DataWrapperIAP::HasGrantedTransaction(transaction)) {
        // Granted and saved in an earlier run whose confirmation did not reach the store.
        engine::PurchaseStore::Current().ConfirmPendingPurchase(transaction);
        return;
    }
    auto job = std::make_shared<Job>();
    job->product = product;
    job->transactionId = transaction;
    job->productId = product.id;
    // The oldest start of this product still waiting, else (a delivery from an earlier run) the first pack
    // selling the product.
    auto start = std::find_if(starts_.begin(), starts_.end(),
                              [&product](const Start_& s) { return s.productId == product.id; });
    if (start != starts_.end()) {
        job->packName = start->packName;
        job->orderId = start->orderId;
        job->button = start->button;
        // Used up here, so the next completion of the same product takes the next start. With
        // starts A and B of one product, the first completion pays for A and the second for B.
        starts_.erase(start);
        ShowCompletion(job->button, product);
    } else if (auto* controller = ManagerContainer::FindManager<IAPPackController>()) {
        // If two packs sell the same product, the earlier one in the list is granted. The order id
        // and button stay empty on this path, and no overlay is touched.
        for (const Pack& pack : controller->packs.packs) {
            if (pack.id == product.id) {
                job->packName = pack.name;
                break;
            }
        }
    }
    if (job->packName.empty()) {
        engine::Log::Error("A completed purchase of the product " + product.id +
                           " sells no pack of the list; nothing is granted and the transaction stays with "
                           "the store");
        return;
    }
    // Entered before the wait, so a repeat arriving during the delay frames is recognised.
    inProgress_.push_back(transaction);
    Wait(job);
}

// Counts frames by posting itself again, one post for each frame. With framesLeft at 3 the
// callbacks leave 2, then 1, then 0, and the third one grants. The job is shared between the
// posts, so the count carries over.
void PurchaseProcessor::Wait(std::shared_ptr<Job> job) {
    const std::weak_ptr<char> alive = alive_;
    engine::MainThreadDispatcher::Instance().PostAfterFrame(
        engine::MainThreadDispatcher::CurrentFrame(), [this, alive, job] {
            // Must come before any use of this, which may have been destroyed since the post.
            if (alive.expired()) return;
            if (--job->framesLeft > 0) {
                Wait(job);
                return;
            }
            // Removed before the grant: if Grant has to give up, the id is in no list and a later
            // delivery can try again.
            inProgress_.erase(std::remove(inProgress_.begin(), inProgress_.end(), job->transactionId),
                              inProgress_.end());
            Grant(*job);
        });
}

// Applies the goods and the records first, then saves, and leaves analytics for last. The order
// matters: the save must contain both the goods and the transaction id, and the confirmation must
// follow the save.
void PurchaseProcessor::Grant(const Job& job) {
    auto* controller = ManagerContainer::FindManager<IAPPackController>();
    const Pack* found = controller != nullptr ? controller->GetPackByName(job.packName) : nullptr;
    // Checked before anything changes, so giving up here leaves no partial grant behind.
    if (found == nullptr || DataWrapperIAP::Instance() == nullptr) {
        engine::Log::Error("The purchase of the pack " + job.packName +
                           " cannot be granted now; the transaction stays with the store");
        return;
    }
    // A copy, so the items stay the same through the calls below even if the controller's list is
    // replaced.
    const Pack pack = *found;
    // Read before BuyIAP below, so the answer describes the player before this purchase.
    const bool isFirstPurchase = !DataWrapperIAP::HasBoughtIAP();
    if (isFirstPurchase) PlayerPrefController::SetFirstIAPTimestamp(TimeManager::UnixTimeNow());
    for (std::size_t i = 0; i < pack.items.size(); ++i) {
        // An item without a matching amount counts as 0: two items with amounts {50} give 50 of
        // the first and 0 of the second.
        const int amount = i < pack.amounts.size() ? pack.amounts[i] : 0;
        if (ConfigWrapperDecoration::IsStorageObject(pack.items[i]))
            DataWrapperStorage::AddObjectToStorage(pack.items[i], amount);
        else
            DataWrapperItem::AddItem(pack.items[i], amount, false);
    }
    CustomPack* button = job.button.Get();
    if (button != nullptr) button->FlyIcons(pack);
    DataWrapperIAP::BuyIAP(job.packName);
    // Must precede SaveData. If the goods were saved without the id, a repeated delivery in the
    // next run would grant them again.
    DataWrapperIAP::RecordTransaction(job.transactionId);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>()) {
        bus->SendMessage(Message::Of<ZelMessageType::OnBuyIAP>({.id = job.packName}));
        bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
    }
    if (auto* data = ManagerContainer::FindManager<DataController>()) {
        data->SaveData(false);
        // Two ways to the confirmation: behind the write just requested, or with the next save
        // that reports success.
        if (data->CheckSaveData(true))
            ConfirmAfterSave(job.transactionId);
        else
            WaitForSave(job.transactionId);
    }
    if (auto* cloud = FirebaseServiceController::Instance()) cloud->PostData(false);
    // Looked up again, because the messages and the save above may have ended the button's life.
    button = job.button.Get();
    if (button != nullptr) button->RaisePurchaseCompleted(job.packName);
    if (auto* vorn = VornController::Instance())
        vorn->LogIAPProgress(job.orderId, job.packName, PROGRESS_GRANTED);
    // The goods are already granted at this point, so an exception from analytics is logged and
    // goes no further.
    try {
        if (isFirstPurchase) {
            FirebaseServiceController::LogFirstIAP(job.packName, VornController::PlayerLevel());
            AdjustController::LogFirstIAP();
        }
        FirebaseServiceController::LogIAP(job.packName, controller->GetPackPriceByName(job.packName));
        int gems = 0;
        for (std::size_t i = 0; i < pack.items.size(); ++i) {
            const int amount = i < pack.amounts.size() ? pack.amounts[i] : 0;
            if (pack.items[i] == GEMS) {
                gems = amount;
                continue;
            }
            GameUtils::LogCurrencyEarn(pack.items[i], pack.name, amount, "IAP");
        }
        // Gems are held back in the loop and logged once here, with 0 when the pack has none.
        GameUtils::LogCurrencyEarn(GEMS, pack.name, gems, "IAP");
        PlayerPrefController::SetDemandIAP("default");
        CustomPack::AdjustSDKEvent(job.product);
    } catch (...) {
        engine::Log::Exception("purchase analytics of " + job.packName, std::current_exception());
    }
}

// Queues an empty step on the save file's path and uses its answer as the sign that the earlier
// writes are through.
void PurchaseProcessor::ConfirmAfterSave(const std::string& transactionId) {
    auto path = engine::DataFolder::Resolve(DataController::DATA_FILE);
    auto* data = ManagerContainer::FindManager<DataController>();
    if (!path || data == nullptr) {
        WaitForSave(transactionId);
        return;
    }
    // Listed before the step is queued, so the answer always finds the id to remove.
    writing_.push_back(transactionId);
    // The ordered writer runs this after the save's own writes, and its answer comes after theirs: a save
    // that failed has counted its failure by then.
    const int failuresBefore = data->saveFailures();
    const std::weak_ptr<char> alive = alive_;
    engine::OrderedFileWriter::Instance().Run(
        *path, [](std::string&) { return true; },
        [this, alive, failuresBefore, transactionId](bool, const std::string&) {
            if (alive.expired()) return;
            writing_.erase(std::remove(writing_.begin(), writing_.end(), transactionId), writing_.end());
            auto* saver = ManagerContainer::FindManager<DataController>();
            // The count tells whether a save failed in between: 2 before and 3 now means this one
            // cannot be relied on, so the id waits for the next save instead of being confirmed.
            if (saver == nullptr || saver->saveFailures() != failuresBefore) {
                WaitForSave(transactionId);
                return;
            }
            engine::PurchaseStore::Current().ConfirmPendingPurchase(transactionId);
        });
}

void PurchaseProcessor::WaitForSave(const std::string& transactionId) {
    // The transaction is in the record: the next save that reaches the disk confirms it.
    awaitingSave_.push_back(transactionId);
    auto* data = ManagerContainer::FindManager<DataController>();
    // One subscription serves all waiting ids. hooked_ is set only once a DataController is found,
    // so a call made without one leaves the hook to a later call.
    if (data == nullptr || hooked_) return;
    hooked_ = true;
    data->saved.Subscribe([this] { ConfirmSaved(); }, alive_);
}

// Confirms every id that was waiting when the save succeeded, since each was recorded before it
// began to wait.
void PurchaseProcessor::ConfirmSaved() {
    // The list is taken out first, so an id added while the store is being called is neither lost
    // nor able to disturb the loop.
    const std::vector<std::string> saved = std::move(awaitingSave_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    awaitingSave_.clear();
    for (const std::string& transaction : saved)
        engine::PurchaseStore::Current().ConfirmPendingPurchase(transaction);
}

} // namespace game
