// The error-report entry: it has an address but sends nothing.
#include "gameservices/core/VornErrorLog.h"

#include "gameservices/core/DomainHelper.h"

namespace Vorn {

std::string VornErrorLog::Url() {
    return DomainHelper::FormatUrl(DomainHelper::domainGame(), ERROR_LOG_PATH);
}

} // namespace Vorn
