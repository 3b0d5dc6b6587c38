// Sign-in with Facebook: the cloud sign-in again at registration when the Facebook session survived, the
// interactive login of the sign-in popup, the profile picture that becomes avatar 0, and the log-out.
// Scene service below the sign-in overlay.
#pragma once

#include "core/container/SceneService.h"
#include "engine/services/FacebookSignIn.h"
#include "engine/world2d/Sprite.h"
#include "platform/ILoginController.h"

#include <string>

namespace game {

class FacebookController : public SceneService<FacebookController>, public ILoginController {
public:
    static constexpr const char* READ_PERMISSION = "public_profile";
    static constexpr const char* PICTURE_PATH = "me/picture?width=2048&height=2048&type=square";

    // The player's Facebook picture; none until it has been loaded this run.
    engine::SpritePtr ProfilePicture;

    bool IsLoggedIn() const override;
    void LogOut() override;
    // The sign-in popup's Facebook button.
    void LoginWithFaceBook();

protected:
    void OnRegistration() override;

private:
    void InitCallback();
    void AuthCallback();
    // After a cloud sign-in: the picture is asked for and the Facebook user id kept.
    void AfterCloudSignIn();
    void DisplayProfilePic(const engine::FacebookSignIn::GraphResult& result);
    void OnSaveSuccess(const std::string& message, bool isFirstTimeLoggedIn);
};

} // namespace game
