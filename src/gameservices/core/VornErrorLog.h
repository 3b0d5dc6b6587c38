// The error-report entry: it has an address but sends nothing.
#pragma once

#include <string>

namespace Vorn {

class VornErrorLog {
public:
    static constexpr const char* ERROR_LOG_PATH = "/api/log/error";

    // The active game host + "/api/log/error".
    static std::string Url();
    // No error report is ever sent.
    static void Log(const std::string& scene, const std::string& message, const std::string& stackTrace,
                    const std::string& logType) {
        (void)scene, (void)message, (void)stackTrace, (void)logType;
    }
};

} // namespace Vorn
