// The game-services bridge: the player's profile as user properties, the active scene, the push token
// and gift codes.
#include "platform/VornController.h"

#include "data/save/PlayerPrefController.h"
#include "engine/base/Log.h"
#include "engine/base/SecretMask.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/Localization.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakRef.h"
#include "engine/services/CloudSuite.h"
#include "gameservices/user/VornUser.h"
#include "gameservices/validator/ValidatorGiftCode.h"
#include "platform/FirebaseServiceController.h"

namespace game {

// Sends the player's profile to the game-services client as user properties and keeps two of them
// current: the scene, sent again on each scene load once Start has run, and the push token, sent
// when it differs from the one in PlayerPrefs. Properties go out either as one full list or singly
// through the preset overload. Gift codes take a separate path, whose failures meet in GiftFailed.
// The scene and token callbacks hold a weak reference and do nothing once the controller is gone.
std::string VornController::GetLang() {
    const std::optional<engine::Locale> locale = engine::Localization::SelectedLocale();
    return LangFromLocaleName(locale ? locale->name : std::string());
}

void VornController::SetUserProperties() {
    using Vorn::PropertyPreset;
    const FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    // The cloud user's id and e-mail address when someone is signed in, else "".
    const bool signedIn = cloud != nullptr && cloud->IsSignedIn();
    // firebaseUser is read only behind the signed-in test. When signed out, both values are still
    // sent, as empty text, rather than left out of the list.
    const std::string cloudId = signedIn ? cloud->firebaseUser->userId : "";
    const std::string cloudEmail = signedIn ? cloud->firebaseUser->email : "";
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    Vorn::VornUser::SetUserProperties(std::vector<Vorn::Property>{
        {PropertyPreset::name, PlayerPrefController::PlayerName()},
        {PropertyPreset::avatar, std::to_string(PlayerPrefController::AvatarIndex())},
        {PropertyPreset::facebookId, PlayerPrefController::FBUserID()},
        {PropertyPreset::email, cloudEmail},
        {PropertyPreset::firebaseId, cloudId},
        {PropertyPreset::lang, GetLang()},
        {PropertyPreset::userType, UserType()},
        {PropertyPreset::scene, scene ? scene->name() : std::string()},
        {PropertyPreset::deviceName, engine::DeviceInfo::Current().deviceModel},
    });
}

void VornController::SetUserProperties(Vorn::PropertyPreset preset, const std::string& value) {
    Vorn::VornUser::SetUserProperties(std::vector<Vorn::Property>{{preset, value}});
}

void VornController::Start() {
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    // The subscription below covers later loads only, so the scene that is already active is
    // reported here.
    SetUserProperties(Vorn::PropertyPreset::scene, scene ? scene->name() : std::string());
    // A repeated Start reports the scene again but stops here; a second subscription would send
    // each loaded scene twice.
    if (sceneSubscribed_) return;
    sceneSubscribed_ = true;
    engine::WeakRef<VornController> self(this);
    sceneSubscription_ = engine::Engine::Current().sceneLoaded().Subscribe([self](const std::string& name) {
        if (auto* bridge = self.Get()) bridge->SetUserProperties(Vorn::PropertyPreset::scene, name);
    });
}

void VornController::SetFCMToken() {
    engine::WeakRef<VornController> self(this);
    engine::CloudSuite::Current().GetTokenAsync([self](const std::optional<std::string>& token) {
        VornController* bridge = self.Get();
        if (bridge == nullptr) return;
        // Empty tokens must stop here: the stored value defaults to "", so past this test a first
        // token always differs from it and is sent.
        if (!token || token->empty()) {
            engine::Log::Error("Game: the push-messaging token could not be read");
            return;
        }
        if (*token == engine::PlayerPrefs::GetString(FCM_TOKEN_KEY, "")) return;
        engine::PlayerPrefs::SetString(FCM_TOKEN_KEY, *token);
        bridge->SetUserProperties(Vorn::PropertyPreset::fcmToken, *token);
        // The token addresses this device: the log keeps only a masked form.
        engine::Log::Info("Game: " + engine::SecretMask::Mask(*token));
    });
}

// Takes both the client's own errors and a gift that RedeemGiftCode cannot parse. The message is
// logged even when no callback was given.
void VornController::GiftFailed(const std::string& message,
                                const std::function<void(const std::string&)>& error) {
    engine::Log::Error(message);
    if (error) error(message);
}

// Hands over the raw gift text; the parsing sits in the onGift wrapper built by the RedeemGiftCode
// template. The error lambda captures the callback and not the controller, so reporting a failure
// does not depend on the controller still being alive.
void VornController::RedeemGiftText(const std::string& giftCode,
                                    std::function<void(const std::string&)> onGift,
                                    std::function<void(const std::string&)> errorCallback) {
    Vorn::Validator::ValidatorGiftCode::RedeemGiftCode(
        giftCode, std::move(onGift),
        [errorCallback](const std::string& message) { GiftFailed(message, errorCallback); });
}

} // namespace game
