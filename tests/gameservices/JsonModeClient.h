// A client that chose JSON bodies: its login, its reply and its event batches are JSON, on the JSON paths.
#pragma once

#include "gameservices/core/LoginInfo.h"
#include "gameservices/core/VornCoreBase.h"
#include "gameservices/requests/JsonResonseResolver.h"
#include "gameservices/requests/resolvers/VornRequestResolver.h"

#include <string>

namespace vorntest {

class JsonClient : public Vorn::VornCoreBase {
public:
    using VornCoreBase::VornCoreBase;
    Vorn::LoginInfo GetLoginInfo(const std::string& appId) override { return Vorn::LoginInfo(appId, 1); }
    using VornCoreBase::GetLoginInfo;
    Vorn::IVornRequestResolver& GetRequestResolver() override { return writer; }
    Vorn::IVornResponseResolver& GetResponseResolver() override { return readers; }

    Vorn::Resolvers::VornRequestResolver writer;
    Vorn::JsonResonseResolver readers;
};

} // namespace vorntest
