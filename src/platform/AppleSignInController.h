// Sign-in with Apple. This platform has no Apple sign-in service, so the provider has no client: it does
// nothing at registration or in its per-frame step, and its logins only say that they are not available.
// What it keeps ("apple_user_id" in the player preferences; the identity token, authorization code and
// raw nonce in the secure credential store) is still known to it, for the log-out and the account reset.
// Scene service below the sign-in overlay.
#pragma once

#include "core/container/SceneService.h"
#include "platform/ILoginController.h"

namespace game {

class AppleSignInController : public SceneService<AppleSignInController>, public ILoginController {
public:
    static constexpr const char* APPLE_USER_ID = "apple_user_id";
    static constexpr const char* APPLE_TOKEN = "apple_token";
    static constexpr const char* APPLE_AUTH_CODE = "apple_auth_code";
    static constexpr const char* APPLE_RAW_NONCE = "apple_raw_nonce";

    // Whether this platform has an Apple sign-in service.
    static bool IsSupported() { return false; }

    bool IsLoggedIn() const override;
    void LogOut() override;
    void LoginWithAppleIdAndFirebase();
    void QuickLoginWithFirebase();

protected:
    void OnRegistration() override;
};

} // namespace game
