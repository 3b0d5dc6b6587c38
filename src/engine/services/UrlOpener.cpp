// Outside links: recorded and logged.
#include "engine/services/UrlOpener.h"

#include "engine/base/Log.h"

#include <mutex>

namespace engine {

namespace {
// Keeps one list of opened links for the process under this mutex: Open appends and then logs,
// Opened copies the list out, and Clear empties it.
std::mutex urlMutex;
std::vector<std::string>& Urls() {
    static std::vector<std::string> urls;
    return urls;
}
} // namespace

void UrlOpener::Open(const std::string& url) {
    {
        std::lock_guard lock(urlMutex);
        Urls().push_back(url);
    }
    // Logged after the lock is released, so a slow log does not hold up other callers.
    Log::Info("open link: " + url);
}

std::vector<std::string> UrlOpener::Opened() {
    std::lock_guard lock(urlMutex);
    return Urls();
}

void UrlOpener::Clear() {
    std::lock_guard lock(urlMutex);
    Urls().clear();
}

} // namespace engine
