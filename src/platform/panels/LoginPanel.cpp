// The sign-in choice's opening, its three providers and its closing.
#include "platform/panels/LoginPanel.h"

#include "engine/base/Log.h"
#include "platform/AppleSignInController.h"
#include "platform/FacebookController.h"
#include "platform/GoogleSignInController.h"

namespace game {

// Offers the sign-in providers and hands a tap to the matching controller. Each handler starts its
// provider's login, or logs an error when that controller has no instance, and closes the popup in
// both cases without looking at the outcome.
void LoginPanel::Show() {
    if (engine::GameObject* apple = btnSignInApple.Get()) apple->SetActive(false);
    if (engine::GameObject* frame = popup.Get()) {
        // The frame starts from scale 0, whatever scale the last closing left on it.
        frame->transform().SetLocalScale(0);
        OpenWith(frame);
    } else {
        gameObject()->SetActive(true);
    }
}

void LoginPanel::OnClickSignInFB() {
    if (FacebookController* facebook = FacebookController::Instance()) {
        facebook->LoginWithFaceBook();
    } else {
        engine::Log::Error("LoginPanel: there is no Facebook sign-in in this run");
    }
    OnClickClose();
}

void LoginPanel::OnClickSignInGG() {
    if (GoogleSignInController* google = GoogleSignInController::Instance()) {
        google->LoginWithGoogle();
    } else {
        engine::Log::Error("LoginPanel: there is no Google sign-in in this run");
    }
    OnClickClose();
}

void LoginPanel::OnClickSignInApple() {
    if (AppleSignInController* apple = AppleSignInController::Instance()) {
        apple->LoginWithAppleIdAndFirebase();
    } else {
        engine::Log::Error("LoginPanel: there is no Apple sign-in in this run");
    }
    OnClickClose();
}

// Also the last step of the three sign-in handlers; on a panel that is already inactive it returns
// without starting a closing.
void LoginPanel::OnClickClose() {
    if (!gameObject()->activeSelf()) return;
    if (engine::GameObject* frame = popup.Get())
        CloseWith(frame);
    else
        gameObject()->SetActive(false);
}

} // namespace game
