// The app-update check.
#include "gameservices/app/VornApp.h"

#include "engine/serial/JsonRecord.h"
#include "gameservices/app/GetUpdateAppRequest.h"
#include "gameservices/core/DomainHelper.h"
#include "gameservices/requests/FeatureRequest.h"
#include "gameservices/requests/JsonFormatter.h"

#include <stdexcept>
#include <utility>

namespace Vorn {

// Fills the request body from the client's login record, posts it and sorts the reply text into
// three outcomes: nothing new, a readable UpdateInfo, or an error. The login record must therefore
// be there before the call. The reply handler holds its own copies of the callbacks, so it does
// not depend on the caller's variables, and it tests each one before use, so any of them may be
// empty.
void VornApp::GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                        std::function<void()> nothingUpdateCallBack, ErrorCallback errorCallback) {
    VornCoreBase* client = VornCoreBase::GetInstance();
    if (!client) return;
    if (!client->loginInfo) {
        client->LogError("LoginInfo is null");
        return;
    }
    GetUpdateAppRequest body;
    body.appId = client->loginInfo->appId;
    body.os = client->loginInfo->os;
    body.version = client->loginInfo->version;
    body.lang = lang;
    body.sdkVersion = VornCoreBase::GetSDKVersion();
    RequestInfo request(DomainHelper::domainVorn() + GET_UPDATE_PATH, "POST");
    FeatureRequest::SetBody(request, body);
    FeatureRequest::Send<std::string>(
        std::move(request),
        [onSuccess, nothingUpdateCallBack, errorCallback](const std::optional<std::string>& reply) {
            if (!reply || reply->empty()) {
                if (nothingUpdateCallBack) nothingUpdateCallBack();
                return;
            }
            std::string error;
            const std::optional<UpdateInfo> info =
                engine::JsonRecord::FromJson<UpdateInfo>(*reply, &error, REPLY_JSON);
            if (!info) {
                const std::string message = error.empty() ? std::string("unreadable update reply") : error;
                // Looked up again and not captured, since the component may be gone when the reply
                // arrives.
                if (VornCoreBase* live = VornCoreBase::GetInstance())
                    live->LogException(std::runtime_error(message));
                // 200 is the HTTP success code: the request worked and only its text could not be
                // read.
                if (errorCallback) errorCallback(200, message);
                return;
            }
            if (onSuccess) onSuccess(*info);
        },
        errorCallback, FeatureRequest::Token::Optional);
}

} // namespace Vorn
