// The window's main loop. Only this loop reads the real clock: each frame steps the engine by the
// real time since the previous one (bounded, so a stall or a long minimise is not one huge step).
#include "app/DesktopWindow.h"

#include "app/InputMapper.h"
#include "app/MixerAudioBackend.h"
#include "app/render/FontLibrary.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SdlLibraries.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"
#include "engine/services/Clipboard.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace game {

namespace {

constexpr double kMaxStep = 0.1;              // seconds
constexpr std::size_t kTouchesReported = 100; // a long session keeps a short report

struct WindowHandles {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~WindowHandles() {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
    }
};

// The real clock, in seconds.
double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The video driver SDL started. Without a display SDL falls back to drivers that show nothing; a window
// nobody sees would run forever. They are taken only when asked for by name (SDL_VIDEODRIVER).
bool FindDisplay(std::string& driver, std::string& error) {
    driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        error = "cannot open a window: no display";
        return false;
    }
    return true;
}

bool OpenWindow(const WindowOptions& options, WindowHandles& handles, std::string& error) {
    handles.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(options.width, 64), std::max(options.height, 64),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (handles.window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    handles.renderer =
        SDL_CreateRenderer(handles.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (handles.renderer == nullptr)
        handles.renderer = SDL_CreateRenderer(handles.window, -1, SDL_RENDERER_SOFTWARE);
    if (handles.renderer == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    // Making the renderer can hide and show the window again (to recreate it for OpenGL): that is not
    // the player sending the game away.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

// The engine's screen is the renderer's pixels; the input maps the window's own units onto it.
void Resize(const WindowHandles& handles, InputMapper& input) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(handles.window, &ww, &wh);
    SDL_GetRendererOutputSize(handles.renderer, &pw, &ph);
    engine::Screen::SetSize(pw, ph);
    input.SetWindowSize(ww, wh);
}

void StartSound() {
    auto sound = std::make_unique<MixerAudioBackend>(SceneRenderer::DefaultContentDir());
    if (sound->ok())
        engine::AudioSystem::Current().SetBackend(std::move(sound));
    else
        engine::Log::Info("Window: no sound (" + sound->error() + ")");
}

} // namespace

// One run of the window: what it draws into and what it saw.
struct DesktopWindow::Session {
    const WindowHandles& handles;
    InputMapper& input;
    SceneRenderer& renderer;
    std::string driver;
    std::string rendererName;
    nlohmann::ordered_json touches = nlohmann::ordered_json::array();
    nlohmann::ordered_json pauses = nlohmann::ordered_json::array();
    int quits = 0;
    int64_t frames = 0;

    // Feeds the window's events to the input; true when the window is being closed.
    bool PollEvents() {
        bool closing = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                  event.window.event == SDL_WINDOWEVENT_RESIZED)) {
                Resize(handles, input);
            }
            if (input.Handle(event) == InputMapper::Result::Close) closing = true;
        }
        return closing;
    }
    // Closes the window as the user would; true when the input takes it as closing.
    bool Close() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        return input.Handle(quit) == InputMapper::Result::Close;
    }
};

bool DesktopWindow::Run(engine::Engine& engine, std::string& error) {
    // Touch screens send fingers; the mouse events SDL would make up from them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlLibraries sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!sdl.ok()) {
        error = "cannot open a window: " + sdl.error();
        return false;
    }
    std::string driver;
    if (!FindDisplay(driver, error)) return false;
    WindowHandles handles;
    if (!OpenWindow(options_, handles, error)) return false;
    opened_ = true;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(handles.renderer, &info);

    InputMapper input;
    Resize(handles, input);
    FontLibrary fonts;
    SceneRenderer renderer(handles.renderer, &fonts);
    StartSound();
    // Copies go to the desktop's clipboard while the window is open.
    engine::Clipboard::SetSystemClipboard([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0)
            engine::Log::Warning(std::string("the clipboard took no text: ") + SDL_GetError());
    });

    Session session{handles, input, renderer, std::move(driver), info.name != nullptr ? info.name : ""};

    const auto pauseToken =
        engine.pauseNotice().Subscribe([&session](bool paused) { session.pauses.push_back(paused); });
    const auto quitToken = engine.quitNotice().Subscribe([&session] { ++session.quits; });
    RunFrames(engine, session);
    const bool saved = options_.screenshotFile.empty() || SaveScreenshot(session, error);
    engine.pauseNotice().Unsubscribe(pauseToken);
    engine.quitNotice().Unsubscribe(quitToken);
    // The mixer goes with the window; the engine's record of what played stays.
    engine::AudioSystem::Current().SetBackend(nullptr);
    engine::Clipboard::SetSystemClipboard({});

    Report(session);
    return saved;
}

void DesktopWindow::RunFrames(engine::Engine& engine, Session& session) {
    const double start = Now();
    const double frameTime = engine.FrameDuration();
    double last = start;
    double deadline = start;
    while (!engine.quitRequested()) {
        bool closing = session.PollEvents();
        if (!closing && options_.closeAfterSeconds > 0 && Now() - start >= options_.closeAfterSeconds)
            closing = session.Close();
        if (closing || engine.quitRequested()) break;
        if (session.input.minimized()) {
            // Nothing shows: wait for the window to come back instead of spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            last = deadline = Now();
            continue;
        }
        const double t = Now();
        StepFrame(engine, session, std::min(t - last, kMaxStep));
        last = t;
        session.renderer.Draw();
        SDL_RenderPresent(session.handles.renderer);

        // Pace to the frame rate when the display does not (no vsync, or a virtual display).
        deadline += frameTime;
        const double ahead = deadline - Now();
        if (ahead > 0)
            SDL_Delay(static_cast<uint32_t>(ahead * 1000));
        else if (ahead < -kMaxStep)
            deadline = Now();
    }
}

void DesktopWindow::StepFrame(engine::Engine& engine, Session& session, double step) {
    session.input.BeforeFrame();
    engine.Step(step);
    ++session.frames;
    bool began = false;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Began && session.touches.size() < kTouchesReported) {
            session.touches.push_back({{"finger", touch.fingerId},
                                       {"x", touch.position.x},
                                       {"y", touch.position.y},
                                       {"frame", engine.frameCount()}});
            began = true;
        }
    }
    if (began) Report(session);
}

bool DesktopWindow::SaveScreenshot(Session& session, std::string& error) const {
    // What the player saw last, read back from the window itself (not redrawn offscreen).
    session.renderer.Draw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(session.handles.renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool saved = shot != nullptr &&
                       SDL_RenderReadPixels(session.handles.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                            shot->pixels, shot->pitch) == 0 &&
                       IMG_SavePNG(shot, options_.screenshotFile.c_str()) == 0;
    if (!saved)
        error = "cannot save the window's picture to " + options_.screenshotFile + ": " + SDL_GetError();
    if (shot != nullptr) SDL_FreeSurface(shot);
    SDL_RenderPresent(session.handles.renderer);
    return saved;
}

void DesktopWindow::Report(const Session& session) {
    report_ = nlohmann::ordered_json::object();
    report_["videoDriver"] = session.driver;
    report_["renderer"] = session.rendererName;
    report_["frames"] = session.frames;
    report_["screen"] = {engine::Screen::width(), engine::Screen::height()};
    report_["touchesBegan"] = session.touches;
    report_["pauseNotices"] = session.pauses;
    report_["quitNotices"] = session.quits;
    WriteReport();
}

void DesktopWindow::WriteReport() const {
    if (options_.reportFile.empty()) return;
    // Whole or not at all: a watcher never reads half a report.
    const std::string temporary = options_.reportFile + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << report_.dump(2) << "\n";
        if (!out) {
            engine::Log::Warning("Window: cannot write " + temporary);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, options_.reportFile, ec);
    if (ec) engine::Log::Warning("Window: cannot write " + options_.reportFile + ": " + ec.message());
}

} // namespace game
