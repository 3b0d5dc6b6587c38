// Screen facts and settings: size in pixels and the sleep time-out.
#pragma once

namespace engine {

struct Screen {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    // The window (or a headless setting) reports its size here.
    static void SetSize(int width, int height);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

} // namespace engine
