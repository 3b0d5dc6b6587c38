// The body of the app-update check.
#pragma once

#include "engine/serial/RecordFields.h"
#include "gameservices/requests/ISerializableObject.h"

#include <cstdint>
#include <string>

namespace Vorn {

// Carries the identity of the installed app and the wanted language to the update check;
// VornApp::GetUpdate fills all five listed fields before sending.
struct GetUpdateAppRequest : SerializableObject<GetUpdateAppRequest> {
    std::string appId;
    std::int32_t os = 0;
    std::string version;
    std::string lang;
    std::string sdkVersion;
    ENGINE_FIELDS(GetUpdateAppRequest, appId, os, version, lang, sdkVersion)
};

} // namespace Vorn
