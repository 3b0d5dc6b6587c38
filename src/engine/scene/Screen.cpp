// Screen facts: a phone in portrait by default, as the headless runs assume.
#include "engine/scene/Screen.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> screenWidth{540};
std::atomic<int> screenHeight{960};
std::atomic<int> screenSleep{Screen::SystemSetting};
} // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
void Screen::SetSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}
int Screen::sleepTimeout() {
    return screenSleep;
}
void Screen::SetSleepTimeout(int timeout) {
    screenSleep = timeout;
}

} // namespace engine
