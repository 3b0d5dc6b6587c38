// The game's window: steps the engine at 60 frames per second from the real clock, draws every frame,
// feeds the window's input and sound back into the engine, and closes as a phone would send the game
// away (pause, then quit).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Engine;
}

namespace game {

struct WindowOptions {
    int width = 540; // portrait phone proportions
    int height = 960;
    std::string title = "Island";
    // Closes the window (as the user would) after this many real seconds; 0: only the user closes it.
    double closeAfterSeconds = 0;
    // What the window saw (report()) as JSON, written again whenever a touch begins and at the close,
    // so a watcher can follow a run; empty: none.
    std::string reportFile;
    // The window's last frame as a PNG, read back from the window when it closes; empty: none.
    std::string screenshotFile;
};

class DesktopWindow {
public:
    explicit DesktopWindow(WindowOptions options)
        : options_(std::move(options)) {}

    // Opens the window and runs frames of `engine` until it is closed or the game quits. False with
    // `error` set when no window can be opened (then `opened()` is false too) or its picture not saved.
    bool Run(engine::Engine& engine, std::string& error);
    bool opened() const { return opened_; }

    // What the run saw: frames, touches that began (with their positions), the pause and quit notices.
    const nlohmann::ordered_json& report() const { return report_; }

private:
    struct Session; // one run's window, its drawing and what it saw
    void RunFrames(engine::Engine& engine, Session& session);
    void StepFrame(engine::Engine& engine, Session& session, double step);
    bool SaveScreenshot(Session& session, std::string& error) const;
    void Report(const Session& session);
    void WriteReport() const;
    WindowOptions options_;
    bool opened_ = false;
    nlohmann::ordered_json report_ = nlohmann::ordered_json::object();
};

} // namespace game
