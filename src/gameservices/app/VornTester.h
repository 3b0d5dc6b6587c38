// The tester report: the application's integration settings, sent after a login that flags a tester.
#pragma once

#include "gameservices/core/AppInfo.h"

namespace Vorn {

class VornTester {
public:
    static constexpr const char* APP_INFO_PATH = "/api/tester/check/appinfo";

    // Fills the package name from the client's login record and posts the record as JSON with the
    // token required. The reply is ignored; failures are neither reported nor retried. Does nothing at
    // all while no client component exists.
    static void SendAppInfo(AppInfo appInfo);
};

} // namespace Vorn
