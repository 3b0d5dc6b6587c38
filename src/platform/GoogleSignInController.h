// Sign-in with Google: a silent sign-in at registration when an ID token is stored, the interactive
// sign-in of the sign-in popup, and the log-out. The ID token lives in the secure credential store
// ("GoogleTokenId"); "GoogleIsSignedIn" (player preference) says whether the provider is signed in. Scene
// service below the sign-in overlay.
#pragma once

#include "core/container/SceneService.h"
#include "engine/services/GoogleSignIn.h"
#include "platform/ILoginController.h"

#include <string>

namespace game {

class GoogleSignInController : public SceneService<GoogleSignInController>, public ILoginController {
public:
    // The OAuth web client of the game's Google project: the only audience its ID tokens are asked for.
    static constexpr const char* GOOGLE_CLIENT_ID =
        "60218945731-k3v9qf2m7x1c8h4p0s6d5t7w2n9b3r1e.apps.googleusercontent.com";
    static constexpr const char* TOKEN_KEY = "GoogleTokenId";
    static constexpr const char* SIGNED_IN_KEY = "GoogleIsSignedIn";

    bool IsLoggedIn() const override;
    void LogOut() override;
    // The sign-in popup's Google button.
    void LoginWithGoogle();

protected:
    void OnRegistration() override;

private:
    // Asks for an ID token for GOOGLE_CLIENT_ID and nothing else.
    static void Configure();
    void OnSilentResult(const engine::GoogleSignIn::Result& result);
    void OnSignInResult(const engine::GoogleSignIn::Result& result);
    static void KeepToken(const std::string& idToken);
    static void ForgetToken();
    void OnSaveSuccess(const std::string& message, bool isFirstTimeLoggedIn);
};

} // namespace game
