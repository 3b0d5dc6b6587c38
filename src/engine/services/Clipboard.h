// The system clipboard. A window puts its own in place while it is open; without one (headless runs, tests)
// the text is kept here and can be read back.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Clipboard {
public:
    static void SetText(const std::string& text);
    // The last text set in this process, whoever took it.
    static std::string LastText();
    static void Clear();

    // Where the text goes besides being kept: the window's clipboard. An empty function goes back to
    // keeping it only.
    static void SetSystemClipboard(std::function<void(const std::string&)> system);
};

} // namespace engine
