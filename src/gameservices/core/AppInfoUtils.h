// Application facts the client sends: the package name and the version, and text trimming.
#pragma once

#include <string>
#include <string_view>

namespace Vorn::Utilities {

class Utils {
public:
    // The application identifier; "" on a web build or when it cannot be read.
    static std::string GetPackageName();
    static std::string GetAppVersion();
    // Surrounding white space removed.
    static std::string Trim(std::string_view text);
};

} // namespace Vorn::Utilities
