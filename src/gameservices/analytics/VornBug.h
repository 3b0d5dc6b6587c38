// The bug-report entry: it has an address but sends nothing and calls nothing back.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vorn {

class VornBug {
public:
    static constexpr const char* BUG_LOG_PATH = "/api/bugs/log";

    // No request is made and neither callback runs.
    static void Log(const std::string& name, const std::string& bugContent,
                    const std::vector<std::string>& filePaths, const std::function<void()>& onSuccess,
                    const std::function<void(const std::string&)>& onFail) {
        (void)name, (void)bugContent, (void)filePaths, (void)onSuccess, (void)onFail;
    }
};

} // namespace Vorn
