// How the feature calls (mailbox, ranking, newsletter, ads) start their requests on the awake client.
#pragma once

#include "gameservices/core/VornCoreBase.h"
#include "gameservices/requests/ISerializableObject.h"
#include "gameservices/requests/RequestInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Vorn {

class FeatureRequest {
public:
    // Required: without a token the call ends in onError(403) before anything is sent. Optional: the
    // token goes along when there is one.
    enum class Token { Required, Optional };

    // Starts the request task. False, and nothing started, while no client component exists.
    template <class T>
    static bool Send(RequestInfo request, SuccessCallback<T> onSuccess, ErrorCallback onError,
                     Token token = Token::Required) {
        VornCoreBase* client = VornCoreBase::GetInstance();
        if (!client) return false;
        client->StartCoroutine(client->SendRequest<T>(std::move(request), std::move(onSuccess),
                                                      std::move(onError), token == Token::Required));
        return true;
    }

    // The client's writer for serialisable records fills the body (JSON, UTF-8, fields in declared order).
    static void SetBody(RequestInfo& request, const ISerializableObject& record) {
        if (VornCoreBase* client = VornCoreBase::GetInstance())
            client->GetRequestResolver().Resolve(request, record);
    }

    // A call whose reply must be exactly the text "1"; anything else is onError(200, "").
    static bool SendExactOne(RequestInfo request, std::function<void()> onSuccess, ErrorCallback onError) {
        return Send<std::string>(
            std::move(request),
            [onSuccess, onError](const std::optional<std::string>& reply) {
                if (reply && *reply == "1") {
                    if (onSuccess) onSuccess();
                } else if (onError) {
                    onError(200, "");
                }
            },
            onError);
    }
};

} // namespace Vorn
