// The purchase button: its click, its store registration, its labels and the restore of earlier purchases.
#include "liveops/purchases/ZelIAPButton.h"

#include "core/container/ManagerContainer.h"
#include "engine/base/Log.h"
#include "engine/io/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/widgets/Button.h"
#include "liveops/purchases/CustomPack.h"
#include "liveops/purchases/IAPPackController.h"
#include "liveops/purchases/IAPTransactionStatus.h"

namespace game {

namespace {
// Connects a scene button to the store: a click starts either a purchase or a restore, and the
// labels follow the store's product data. Wire attaches the click once, while OnEnable and
// OnDisable pair the subscription that refreshes the labels. A click opens the overlay, starts the
// purchase and notes pack and order with the processor, which does the granting and later reports
// the result back through OnCompletePurchase or OnFailPurchase.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but whitespace has no first character to keep and gives an empty string.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    // For "  $4.99 " first is 2 and last is 6, so 5 characters are kept.
    return text.substr(first, last - first + 1);
}

void SetLabel(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

const char* PlatformName(engine::PlatformKind platform) {
    switch (platform) {
    case engine::PlatformKind::Android:
        return "Android";
    case engine::PlatformKind::IOS:
        return "iOS";
    case engine::PlatformKind::Web:
        return "Web";
    // Leaves the switch for the shared return, which also serves a value outside the listed kinds.
    case engine::PlatformKind::Desktop:
        break;
    }
    return "Desktop";
}
} // namespace

void ZelIAPButton::Awake() {
    Wire();
}

// May be called repeatedly. wired_ is set only after a Button is found, so the call from Start
// retries what Awake could not do, and a second listener is never added.
void ZelIAPButton::Wire() {
    if (wired_) return;
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (button == nullptr) return;
    wired_ = true;
    // The listener holds a weak reference and tests it on each click, so it does not rely on this
    // object still existing.
    const engine::WeakRef<ZelIAPButton> self(this);
    button->onClick.AddListener(
        [self] {
            ZelIAPButton* b = self.Get();
            if (b == nullptr) return;
            // The type is read at click time, so changing buttonType after wiring takes effect.
            if (b->buttonType == ButtonType::Restore)
                b->Restore();
            else
                b->OnClick();
        },
        Lifetime());
}

void ZelIAPButton::Start() {
    Wire();
    if (buttonType != ButtonType::Purchase) return;
    if (productId.empty()) {
        engine::Log::Error("ZelIAPButton on " + gameObject()->name() + " has no product id");
        return;
    }
    // Only a warning: the button stays usable and the click still goes to the store.
    if (!engine::PurchaseStore::Current().HasProduct(productId))
        engine::Log::Warning("The product catalog has no product with the ID \"" + productId + "\"");
}

// registered_ keeps the subscription single and tells OnDisable whether there is a token to give
// back.
void ZelIAPButton::OnEnable() {
    if (buttonType != ButtonType::Purchase || registered_) return;
    engine::PurchaseStore& store = engine::PurchaseStore::Current();
    const engine::WeakRef<ZelIAPButton> self(this);
    storeToken_ = store.OnInitialized.Subscribe(
        [self] {
            if (ZelIAPButton* b = self.Get()) b->UpdateText();
        },
        Lifetime());
    registered_ = true;
    // If the store was ready before this button was enabled, that event has already passed, so the
    // labels are filled here.
    if (store.IsInitialized() && store.HasProduct(productId)) UpdateText();
}

void ZelIAPButton::OnDisable() {
    if (!registered_) return;
    engine::PurchaseStore::Current().OnInitialized.Unsubscribe(storeToken_);
    registered_ = false;
}

// Without a CustomPack beside the button the purchase still starts, but no start is noted; its
// completion then goes to the first pack selling the product.
void ZelIAPButton::OnClick() {
    PurchaseProduct();
    CustomPack* pack = gameObject()->GetComponent<CustomPack>();
    if (pack == nullptr) return;
    pack->OnStartPurchase();
    // The completion of this product goes to the pack's name and order, whether or not the button lives then.
    if (auto* packs = ManagerContainer::FindManager<IAPPackController>())
        packs->processor.NoteStart(productId, pack->packName, pack->orderId,
                                   engine::WeakRef<CustomPack>(pack));
}

void ZelIAPButton::PurchaseProduct() {
    if (buttonType != ButtonType::Purchase) return;
    engine::Log::Info("Purchase of " + productId);
    // Opened before the store is called: an answer arriving during that call finds the panel
    // shown, and "Processing" cannot overwrite it.
    if (IAPTransactionStatus* overlay = IAPTransactionStatus::Instance()) overlay->OpenTransactionOverlay();
    engine::PurchaseStore::Current().InitiatePurchase(productId);
}

// Called by the processor when the purchase is reported complete, some frames before the goods are
// granted.
void ZelIAPButton::OnCompletePurchase(const engine::StoreProduct& product) {
    if (IAPTransactionStatus* overlay = IAPTransactionStatus::Instance())
        overlay->ShowStatus(true, &product, IAPTransactionStatus::SUCCESS_REASON);
}

void ZelIAPButton::OnFailPurchase(const engine::StoreProduct* product,
                                  const engine::PurchaseFailureDescription& failure) {
    if (IAPTransactionStatus* overlay = IAPTransactionStatus::Instance())
        overlay->ShowStatus(false, product, static_cast<int>(failure.reason));
}

// Without a product the labels keep their present text. The price is trimmed because the store's
// string may carry whitespace around it.
void ZelIAPButton::UpdateText() {
    const engine::StoreProduct* product = engine::PurchaseStore::Current().GetProduct(productId);
    if (product == nullptr) return;
    SetLabel(titleText, product->localizedTitle);
    SetLabel(descriptionText, product->localizedDescription);
    SetLabel(priceText, Trimmed(product->localizedPriceString));
}

void ZelIAPButton::Restore() {
    const engine::PlatformKind platform = engine::DeviceInfo::Current().platform;
    // Only the two mobile platforms go on; elsewhere the store is not called and a warning names
    // the platform.
    if (platform != engine::PlatformKind::Android && platform != engine::PlatformKind::IOS) {
        engine::Log::Warning(std::string("Restoring purchases is not supported on ") +
                             PlatformName(platform));
        return;
    }
    // The answer may come after the button is destroyed, and is then dropped.
    const engine::WeakRef<ZelIAPButton> self(this);
    engine::PurchaseStore::Current().RestoreTransactions([self](bool success, const std::string& message) {
        if (ZelIAPButton* b = self.Get()) b->OnTransactionsRestored(success, message);
    });
}

// Only logs the outcome; no goods are granted from here.
void ZelIAPButton::OnTransactionsRestored(bool success, const std::string& message) {
    engine::Log::Info(std::string("Transactions restored: ") + (success ? "True" : "False"));
    engine::Log::Info("Message: " + message);
}

} // namespace game
