// Google sign-in: the silent one at start, the interactive one with its overlay texts, the log-out.
#include "platform/GoogleSignInController.h"

#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/SecureStore.h"
#include "platform/AccountTransactionController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

namespace game {

namespace {
constexpr const char* SIGN_IN_FAILED = "Failed to log in Google. Try again later";
constexpr const char* DATABASE_FAILED = "Failed to access Database. Try again later";

void Status(const std::string& title, const std::string& message) {
    // Without an overlay the text is dropped, so callers need no test of their own.
    if (auto* overlay = AccountTransactionController::Instance()) overlay->ShowStatus(title, message);
}
} // namespace

void GoogleSignInController::Configure() {
    engine::GoogleSignIn::Configuration configuration;
    configuration.webClientId = GOOGLE_CLIENT_ID;
    // The ID token is what the cloud sign-in is given later, so it has to be requested here. Both
    // sign-in paths call this method before they start.
    configuration.requestIdToken = true;
    engine::GoogleSignIn::Current().configuration = configuration;
}

void GoogleSignInController::KeepToken(const std::string& idToken) {
    // The token goes into the secure store and the preferences get a plain flag. ForgetToken
    // undoes both, and changing one without the other would let IsLoggedIn disagree with the
    // stored token.
    engine::SecureStore::Set(TOKEN_KEY, idToken);
    engine::PlayerPrefs::SetInt(SIGNED_IN_KEY, 1);
}

void GoogleSignInController::ForgetToken() {
    engine::SecureStore::Delete(TOKEN_KEY);
    engine::PlayerPrefs::SetInt(SIGNED_IN_KEY, 0);
}

bool GoogleSignInController::IsLoggedIn() const {
    // Reads the saved flag and asks neither Google nor the cloud. It is true after a completed
    // Google sign-in, even if the cloud sign-in that follows it fails.
    return engine::PlayerPrefs::GetInt(SIGNED_IN_KEY, 0) == 1;
}

void GoogleSignInController::OnRegistration() {
    // The flag from the last run is lowered first, so the player counts as logged out until the
    // silent sign-in completes.
    engine::PlayerPrefs::SetInt(SIGNED_IN_KEY, 0);
    const auto stored = engine::SecureStore::Get(TOKEN_KEY);
    // No token means no earlier sign-in to renew, so Google is not asked and the flag stays 0.
    if (!stored || stored->empty()) return;
    Configure();
    engine::WeakRef<GoogleSignInController> self(this);
    // The returned error means that the request could not start, while its outcome comes through
    // the callback. After such an error the token is still stored, so the next start tries again.
    if (auto error = engine::GoogleSignIn::Current().SignInSilently(
            [self](const engine::GoogleSignIn::Result& result) {
                if (auto* google = self.Get()) google->OnSilentResult(result);
            }))
        engine::Log::Error("Game error: " + *error);
}

void GoogleSignInController::OnSilentResult(const engine::GoogleSignIn::Result& result) {
    if (result.status == engine::GoogleSignIn::Status::Completed) {
        KeepToken(result.idToken);
        // The silent path stops at the cloud sign-in: it passes no success callback, saves no data
        // and shows no overlay. A failure goes to the log.
        if (auto* cloud = FirebaseServiceController::Instance())
            cloud->SignInWithGoogle(result.idToken, nullptr,
                                    [](const std::string& message) { engine::Log::Error(message); });
        return;
    }
    // Each status other than Completed ends here, including a cancelled one. With the token gone,
    // the next start makes no silent attempt.
    ForgetToken();
    engine::Log::Error(SIGN_IN_FAILED);
    engine::GoogleSignIn::Current().SignOut();
}

void GoogleSignInController::LoginWithGoogle() {
    // Opened before the request so that the player sees the overlay while waiting and later status
    // texts have a place to appear.
    if (auto* overlay = AccountTransactionController::Instance()) overlay->OpenTransactionOverlay();
    Configure();
    engine::WeakRef<GoogleSignInController> self(this);
    if (auto error =
            engine::GoogleSignIn::Current().SignIn([self](const engine::GoogleSignIn::Result& result) {
                if (auto* google = self.Get()) google->OnSignInResult(result);
            })) {
        engine::Log::Error("Game error: " + *error);
        Status("Logged in failed", "Something is wrong. Try again later");
    }
}

void GoogleSignInController::OnSignInResult(const engine::GoogleSignIn::Result& result) {
    using engine::GoogleSignIn;
    if (result.status == GoogleSignIn::Status::Completed) {
        KeepToken(result.idToken);
        FirebaseServiceController* cloud = FirebaseServiceController::Instance();
        if (cloud == nullptr) {
            Status(DATABASE_FAILED, "the cloud services are not running");
            return;
        }
        engine::WeakRef<GoogleSignInController> self(this);
        // The steps run one after another: cloud sign-in, then saving the data, then
        // OnSaveSuccess. A failure in either of the first two ends the sequence with the database
        // text in the overlay.
        cloud->SignInWithGoogle(
            result.idToken,
            [self](const std::string&) {
                // Looked up again because this reply may come later, when the services seen above
                // may be gone.
                FirebaseServiceController* facade = FirebaseServiceController::Instance();
                if (facade == nullptr) return;
                facade->SaveDataToDatabase(
                    [self](const std::string& message, bool first) {
                        if (auto* google = self.Get()) google->OnSaveSuccess(message, first);
                    },
                    [](const std::string& message) { Status(DATABASE_FAILED, message); });
            },
            [](const std::string& message) { Status(DATABASE_FAILED, message); });
        return;
    }
    ForgetToken();
    // A player who cancelled gets the title without a detail, while other failures show the
    // reported fault.
    Status(SIGN_IN_FAILED, result.status == GoogleSignIn::Status::Cancelled ? std::string() : result.fault);
    GoogleSignIn::Current().SignOut();
}

void GoogleSignInController::OnSaveSuccess(const std::string& message, bool isFirstTimeLoggedIn) {
    if (auto* overlay = AccountTransactionController::Instance()) {
        // A first login leaves the message on screen. A returning player has nothing to read, so
        // the overlay just closes.
        if (isFirstTimeLoggedIn)
            overlay->ShowStatus("Logged in successful", message);
        else
            overlay->Close();
    }
    // The address is read after the check, from whoever is signed in then.
    const FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    // The user is read only after IsSignedIn has confirmed one, and this condition must stay in
    // front of the access to firebaseUser.
    if (auto* bridge = VornController::Instance();
        bridge != nullptr && cloud != nullptr && cloud->IsSignedIn())
        bridge->SetUserProperties(Vorn::PropertyPreset::email, cloud->firebaseUser->email);
}

void GoogleSignInController::LogOut() {
    // Without this, the next OnRegistration would find the token and sign the player in again. The
    // Google session and the cloud session are then ended separately, as neither call here stands
    // in for the other.
    ForgetToken();
    engine::GoogleSignIn::Current().SignOut();
    if (auto* cloud = FirebaseServiceController::Instance()) cloud->SignOutAuth();
}

} // namespace game
