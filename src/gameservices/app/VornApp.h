// The app-update check: is a newer version of the application available?
#pragma once

#include "gameservices/app/UpdateInfo.h"
#include "gameservices/core/VornCoreBase.h"

#include <functional>
#include <string>

namespace Vorn {

class VornApp {
public:
    static constexpr const char* GET_UPDATE_PATH = "/api/app/getUpdate";

    // Does nothing at all while no client component exists; without a login record it logs
    // "LoginInfo is null" and calls nothing. The token goes along when the client has one. An empty reply
    // means no update (nothingUpdateCallBack); a reply that is no update record is errorCallback(200, why).
    static void GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                          std::function<void()> nothingUpdateCallBack, ErrorCallback errorCallback);
};

} // namespace Vorn
