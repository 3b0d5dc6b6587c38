// The sign-in overlay's texts, its arming and closing, and the providers' shared log-out.
#include "platform/AccountTransactionController.h"

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "platform/FirebaseServiceController.h"
#include "platform/ILoginController.h"

namespace game {

namespace {
// Runs the sign-in overlay and finds the signed-in provider among the login controllers on or
// below its object. OpenTransactionOverlay shows the panel and starts a delayed arming; ShowStatus
// arms at once. Update does nothing until the overlay is both open and armed, then watches for the
// timeout and the double tap. Labels, panel and animator are weak references, and a missing one is
// skipped.
void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}
float Now() {
    return static_cast<float>(engine::Time::time());
}
} // namespace

void AccountTransactionController::OpenTransactionOverlay() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
    SetText(transactionStatus, "Processing");
    SetText(detailStatus, "");
    isOverlayActive = true;
    StartCoroutine(ArmAfterDelay());
}

engine::Routine AccountTransactionController::ArmAfterDelay() {
    // The wait runs in real time, while the stamp that follows is game time, the clock Update
    // compares with.
    co_await engine::WaitSecondsRealtime{ARM_SECONDS};
    // An earlier opening's arming may come after a later status: it stamps again.
    timeStamp = Now();
    autoClose = true;
}

// Replaces the texts and restarts the timeout. It neither shows the panel nor sets
// isOverlayActive, so OpenTransactionOverlay has to come first.
void AccountTransactionController::ShowStatus(const std::string& tittle, const std::string& message) {
    SetText(transactionStatus, tittle);
    SetText(detailStatus, message + DOUBLE_TAP_LINE);
    timeStamp = Now();
    autoClose = true;
}

void AccountTransactionController::Close() {
    HidePanel();
}

void AccountTransactionController::HidePanel() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

bool AccountTransactionController::PanelShown() const {
    const engine::GameObject* p = panel.Get();
    return p != nullptr && p->activeSelf();
}

bool AccountTransactionController::IsLoggedIn() const {
    for (ILoginController* provider : gameObject()->GetComponentsInChildren<ILoginController>(true)) {
        if (provider->IsLoggedIn()) return true;
    }
    return false;
}

void AccountTransactionController::LogOut() {
    for (ILoginController* provider : gameObject()->GetComponentsInChildren<ILoginController>(true)) {
        if (!provider->IsLoggedIn()) continue;
        provider->LogOut();
        break;
    }
    // Done even when no provider was signed in, so the cloud user and its source are cleared in
    // either case.
    if (FirebaseServiceController* cloud = FirebaseServiceController::Instance()) {
        cloud->firebaseUser.reset();
        cloud->signInSource.clear();
    }
}

void AccountTransactionController::Update() {
    if (!isOverlayActive || !autoClose) return;
    const float now = Now();
    if (now - timeStamp > AUTO_CLOSE_SECONDS) {
        HidePanel();
        autoClose = false;
        isOverlayActive = false;
    }
    // The press of this frame is still looked at when the overlay has just closed itself.
    if (engine::Input::GetMouseButtonDown(0)) {
        // Presses at 10.0 s and 10.2 s close the overlay. Presses at 10.0 s and 10.3 s do not, but
        // the later one becomes the first half of a possible next pair. Presses before arming are
        // not recorded.
        if (now - clickTimeStamp < DOUBLE_TAP_SECONDS) {
            HidePanel();
            autoClose = false;
            isOverlayActive = false;
            ++disappearPlays;
            if (engine::Animator* clip = animator.Get()) clip->Play("Disappear");
        }
        clickTimeStamp = now;
    }
}

} // namespace game
