// Facebook sign-in: initialisation and the start-up re-sign-in, the login with its overlay texts, the
// profile picture, the log-out.
#include "platform/FacebookController.h"

#include "core/container/ManagerContainer.h"
#include "core/container/MessageManager.h"
#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/scene/WeakRef.h"
#include "platform/AccountTransactionController.h"
#include "platform/FirebaseServiceController.h"
#include "platform/VornController.h"

#include <memory>

namespace game {

namespace {
// Signs the player in with Facebook and passes the access token on to the cloud services. There
// are two ways in: InitCallback quietly reuses a token found at start-up, while LoginWithFaceBook
// asks the player and reports through the overlay. Both meet in AfterCloudSignIn, which stores the
// user id and fetches the picture; only the second goes on to save the player's data. Callbacks
// hold the controller weakly, since an answer may arrive after it is gone.
constexpr const char* FAILED = "Failed to log in Facebook. Try again later";

// Without an overlay the text is dropped; the sign-in itself does not depend on it.
void Status(const std::string& title, const std::string& message) {
    if (auto* overlay = AccountTransactionController::Instance()) overlay->ShowStatus(title, message);
}
} // namespace

void FacebookController::OnRegistration() {
    engine::FacebookSignIn& facebook = engine::FacebookSignIn::Current();
    // When the SDK is already up there is no initialisation to wait for, so the callback's work is
    // done directly.
    if (facebook.IsInitialized()) {
        InitCallback();
        return;
    }
    engine::WeakRef<FacebookController> self(this);
    facebook.Init(
        [self] {
            if (auto* controller = self.Get()) controller->InitCallback();
        },
        [](bool) {});
}

void FacebookController::InitCallback() {
    engine::FacebookSignIn& facebook = engine::FacebookSignIn::Current();
    // Init's callback does not tell whether it succeeded, so the state is asked for again before
    // the SDK is used.
    if (!facebook.IsInitialized()) {
        engine::Log::Error("Failed to Initialize the Facebook SDK");
        return;
    }
    facebook.ActivateApp();
    const auto token = facebook.CurrentAccessToken();
    // No token means no session to resume: the player stays signed out until LoginWithFaceBook.
    if (!token) return;
    FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    if (cloud == nullptr) return;
    // The start-up path shows nothing and runs no save check.
    engine::WeakRef<FacebookController> self(this);
    cloud->SignInWithFBToken(
        token->tokenString,
        [self](const std::string&) {
            if (auto* controller = self.Get()) controller->AfterCloudSignIn();
        },
        nullptr);
}

bool FacebookController::IsLoggedIn() const {
    return engine::FacebookSignIn::Current().IsLoggedIn();
}

void FacebookController::LoginWithFaceBook() {
    // Opened before the request, because the later ShowStatus calls only change the texts of an
    // overlay that is already showing.
    if (auto* overlay = AccountTransactionController::Instance()) overlay->OpenTransactionOverlay();
    engine::WeakRef<FacebookController> self(this);
    engine::FacebookSignIn::Current().LogInWithReadPermissions(
        {READ_PERMISSION}, [self](const engine::FacebookSignIn::LoginResult&) {
            if (auto* controller = self.Get()) controller->AuthCallback();
        });
}

// The login result is ignored and the SDK's current token decides instead, so a cancelled and a
// failed login both end here as a missing token. With a token, the order is cloud sign-in, then
// the save, then OnSaveSuccess; a failure at any of these steps shows the FAILED title with its
// message.
void FacebookController::AuthCallback() {
    const auto token = engine::FacebookSignIn::Current().CurrentAccessToken();
    if (!token) {
        Status(FAILED, "");
        return;
    }
    FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    if (cloud == nullptr) {
        Status(FAILED, "the cloud services are not running");
        return;
    }
    engine::WeakRef<FacebookController> self(this);
    cloud->SignInWithFBToken(
        token->tokenString,
        [self](const std::string&) {
            if (auto* controller = self.Get()) controller->AfterCloudSignIn();
            // Looked up again rather than captured, as time has passed since the request. The save
            // needs only this service: it still runs if the controller is gone, and then just the
            // closing overlay step is left out.
            FirebaseServiceController* facade = FirebaseServiceController::Instance();
            if (facade == nullptr) return;
            facade->SaveDataToDatabase(
                [self](const std::string& message, bool first) {
                    if (auto* controller = self.Get()) controller->OnSaveSuccess(message, first);
                },
                [](const std::string& message) { Status(FAILED, message); });
        },
        [](const std::string& message) { Status(FAILED, message); });
}

void FacebookController::AfterCloudSignIn() {
    engine::FacebookSignIn& facebook = engine::FacebookSignIn::Current();
    engine::WeakRef<FacebookController> self(this);
    facebook.Api(PICTURE_PATH, [self](const engine::FacebookSignIn::GraphResult& result) {
        if (auto* controller = self.Get()) controller->DisplayProfilePic(result);
    });
    // DisplayProfilePic reads this stored id back when it sets the user property. Without a token
    // the earlier id is kept.
    if (const auto token = facebook.CurrentAccessToken()) PlayerPrefController::SetFBUserID(token->userId);
}

void FacebookController::DisplayProfilePic(const engine::FacebookSignIn::GraphResult& result) {
    // On an error the previous picture, avatar index and user property all stay as they were.
    if (!result.error.empty()) {
        engine::Log::Warning("Facebook profile picture: " + result.error);
        return;
    }
    auto picture = std::make_shared<engine::Sprite>();
    picture->name = "facebook_profile";
    picture->address = result.textureFile;
    picture->texture = result.textureFile;
    picture->size = {static_cast<float>(result.width), static_cast<float>(result.height)};
    picture->pivot = {0.5f, 0.5f};
    // The picture and the index are set before the message goes out, so that listeners to
    // OnChangeAvatar find the new values.
    ProfilePicture = std::move(picture);
    PlayerPrefController::SetAvatarIndex(0);
    if (auto* bus = ManagerContainer::FindManager<MessageManager>())
        bus->SendMessage(Message::Of<ZelMessageType::OnChangeAvatar>());
    if (auto* bridge = VornController::Instance())
        bridge->SetUserProperties(Vorn::PropertyPreset::facebookId, PlayerPrefController::FBUserID());
}

// A first login leaves its message up until it is tapped away or times out; a returning player's
// overlay closes at once.
void FacebookController::OnSaveSuccess(const std::string& message, bool isFirstTimeLoggedIn) {
    auto* overlay = AccountTransactionController::Instance();
    if (overlay == nullptr) return;
    if (isFirstTimeLoggedIn)
        overlay->ShowStatus("Logged in successful", message);
    else
        overlay->Close();
}

// Ending the SDK session drops its token as well, so the next start finds none in InitCallback and
// does not sign the player in again.
void FacebookController::LogOut() {
    engine::FacebookSignIn::Current().LogOut();
    if (auto* cloud = FirebaseServiceController::Instance()) cloud->SignOutAuth();
}

} // namespace game
