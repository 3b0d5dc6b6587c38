// The purchase overlay's texts, its arming and its closing.
#include "liveops/purchases/IAPTransactionStatus.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"

namespace game {

namespace {
// Drives the purchase overlay through its states: opened but not closable, closable, and hidden.
// OpenTransactionOverlay shows the panel and starts a real-time wait that arms closing, while
// ShowStatus either hides the panel or arms it at once. Update acts only while autoClose is set,
// and measures both the automatic close and the double press on the frame clock.
void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}
float Now() {
    return static_cast<float>(engine::Time::time());
}
} // namespace

void IAPTransactionStatus::OpenTransactionOverlay() {
    autoClose = false;
    SetText(transactionStatus, PROCESSING);
    SetText(buyStatus, "");
    if (engine::GameObject* p = panel.Get()) {
        p->SetActive(true);
        p->SetAsLastSibling();
    }
    // The raised number makes the waits of earlier openings stale; they end without arming.
    StartCoroutine(ArmAfterDelay(++opening_));
}

engine::Routine IAPTransactionStatus::ArmAfterDelay(std::uint64_t opening) {
    co_await engine::WaitSecondsRealtime{CLOSABLE_AFTER_MS / 1000.0};
    // Only the opening still shown: an earlier one's wait would make a later purchase closable early.
    if (opening != opening_ || !PanelShown()) co_return;
    autoClose = true;
    timeStamp = Now();
}

void IAPTransactionStatus::ShowStatus(bool isSuccess, const engine::StoreProduct* product, int reason) {
    if (isSuccess) {
        if (auto* bus = ManagerContainer::FindManager<MessageManager>())
            bus->SendMessage(Message::Of<ZelMessageType::OnDataChange>());
        Hide();
        // Disarmed along with hiding, so Update ignores presses until the overlay is armed again.
        autoClose = false;
    } else {
        SetText(transactionStatus, FAILED);
        std::string detail;
        if (product != nullptr) detail.append(engine::PurchaseFailureReasonName(reason)).append("\n\n");
        detail.append(DOUBLE_TAP_LINE);
        SetText(buyStatus, detail);
        autoClose = true;
    }
    timeStamp = Now();
}

void IAPTransactionStatus::Hide() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

bool IAPTransactionStatus::PanelShown() const {
    const engine::GameObject* p = panel.Get();
    return p != nullptr && p->activeSelf();
}

void IAPTransactionStatus::Update() {
    if (!autoClose) return;
    const float now = Now();
    // Armed at 100 s, the overlay hides on the first frame past 145 s.
    if (now - timeStamp > AUTO_CLOSE_SECONDS) {
        Hide();
        autoClose = false;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        // Presses at 10.0 and 10.2 s hide it; at 10.0 and 10.3 s they do not, and the second
        // becomes the first of a new pair.
        if (now - clickTimeStamp < DOUBLE_TAP_SECONDS) {
            Hide();
            autoClose = false;
        }
        clickTimeStamp = now;
    }
}

} // namespace game
