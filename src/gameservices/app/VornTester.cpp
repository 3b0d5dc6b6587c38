// The tester report.
#include "gameservices/app/VornTester.h"

#include "gameservices/core/DomainHelper.h"
#include "gameservices/requests/FeatureRequest.h"

#include <utility>

namespace Vorn {

// Copies the caller's report, stamps it with the package name of the current login and hands it on
// as a POST with empty callbacks.
void VornTester::SendAppInfo(AppInfo appInfo) {
    VornCoreBase* client = VornCoreBase::GetInstance();
    if (!client) return;
    // Replaces any package name the caller had set.
    appInfo.packageName = client->GetLoginInfo().pkName;
    RequestInfo request(DomainHelper::domainVorn() + APP_INFO_PATH, "POST");
    FeatureRequest::SetBody(request, appInfo);
    FeatureRequest::Send<std::string>(std::move(request), {}, {});
}

} // namespace Vorn
