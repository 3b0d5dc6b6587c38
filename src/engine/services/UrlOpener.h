// Opening outside links (store page, mail, web pages): the platform hands them to the system. Here they
// are recorded and logged; nothing is run.
#pragma once

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    static void Open(const std::string& url);
    // Every link opened in this process, oldest first.
    static std::vector<std::string> Opened();
    static void Clear();
};

} // namespace engine
