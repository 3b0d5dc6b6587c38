// The game-services bridge: the player's profile as user properties.
#include "platform/VornController.h"

#include "data/save/PlayerPrefController.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/Localization.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "gameservices/user/VornUser.h"
#include "platform/FirebaseServiceController.h"

namespace game {

std::string VornController::GetLang() {
    const std::optional<engine::Locale> locale = engine::Localization::SelectedLocale();
    return LangFromLocaleName(locale ? locale->name : std::string());
}

void VornController::SetUserProperties() {
    using Vorn::PropertyPreset;
    const FirebaseServiceController* cloud = FirebaseServiceController::Instance();
    // The cloud user's id when someone is signed in; its e-mail is not kept by the bridge yet, so it goes
    // as "" like a signed-out player's.
    const std::string cloudId = cloud != nullptr && cloud->firebaseUserId ? *cloud->firebaseUserId : "";
    const engine::Scene* scene = engine::Engine::Current().activeScene();
    Vorn::VornUser::SetUserProperties(std::vector<Vorn::Property>{
        {PropertyPreset::name, PlayerPrefController::PlayerName()},
        {PropertyPreset::avatar, std::to_string(PlayerPrefController::AvatarIndex())},
        {PropertyPreset::facebookId, PlayerPrefController::FBUserID()},
        {PropertyPreset::email, std::string()},
        {PropertyPreset::firebaseId, cloudId},
        {PropertyPreset::lang, GetLang()},
        {PropertyPreset::userType, UserType()},
        {PropertyPreset::scene, scene ? scene->name() : std::string()},
        {PropertyPreset::deviceName, engine::DeviceInfo::Current().deviceModel},
    });
}

} // namespace game
