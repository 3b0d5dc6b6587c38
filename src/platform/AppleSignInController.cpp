// Apple sign-in on a platform without it: the log-out and what it keeps.
#include "platform/AppleSignInController.h"

#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/FirebaseServiceController.h"

namespace game {

void AppleSignInController::OnRegistration() {
    // Without a client there is no credential state to ask for.
}

bool AppleSignInController::IsLoggedIn() const {
    return engine::PlayerPrefs::HasKey(APPLE_USER_ID);
}

void AppleSignInController::LogOut() {
    // The stored token, code and nonce stay.
    engine::PlayerPrefs::DeleteKey(APPLE_USER_ID);
    if (auto* cloud = FirebaseServiceController::Instance()) cloud->SignOutAuth();
}

void AppleSignInController::LoginWithAppleIdAndFirebase() {
    // The sign-in popup never offers Apple here; a call from elsewhere opens nothing.
    engine::Log::Warning("Apple sign-in is not available on this platform");
}

void AppleSignInController::QuickLoginWithFirebase() {
    LoginWithAppleIdAndFirebase();
}

} // namespace game
