// The clipboard: kept here, and handed to the window's when one is open.
#include "engine/services/Clipboard.h"

#include "engine/base/Log.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {
std::mutex clipboardMutex;
// A function-local static is built on first use, so callers in other static initializers find it
// ready. Access it with `clipboardMutex` held.
std::string& Kept() {
    static std::string text;
    return text;
}
std::function<void(const std::string&)>& System() {
    static std::function<void(const std::string&)> system;
    return system;
}
} // namespace

void Clipboard::SetText(const std::string& text) {
    std::function<void(const std::string&)> system;
    {
        std::lock_guard lock(clipboardMutex);
        Kept() = text;
        system = System();
    }
    // Called on a copy after the lock is released, so the function may itself use Clipboard
    // without deadlocking.
    if (system) system(text);
    Log::Info("copied to the clipboard: " + text);
}

std::string Clipboard::LastText() {
    std::lock_guard lock(clipboardMutex);
    return Kept();
}

void Clipboard::Clear() {
    std::lock_guard lock(clipboardMutex);
    // Empties the kept text only; the window's clipboard is not told.
    Kept().clear();
}

void Clipboard::SetSystemClipboard(std::function<void(const std::string&)> system) {
    std::lock_guard lock(clipboardMutex);
    System() = std::move(system);
}

} // namespace engine
