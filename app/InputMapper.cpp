// Window events to engine input. Mouse events that SDL makes up from touch-screen fingers are skipped:
// the fingers themselves arrive as touches, and would otherwise press twice.
#include "app/InputMapper.h"

#include "engine/input/InputSimulator.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

using engine::InputSimulator;
using engine::Vector2;

namespace {
// Translates SDL events into simulated engine touches, keys, pause and quit. Events enter through
// Handle, which converts positions to engine pixels and passes them to InputSimulator, while the
// mouse, the wheel pinch and the screen fingers each keep their own state so that a touch is moved
// or ended only after it began. The size given to SetWindowSize must follow the window, because
// mouse positions are scaled by it. BeforeFrame has to run once per frame, since a wheel sends no
// end event and the pinch is ended by counting frames. Once a close has been handled, later events
// change nothing.
std::optional<engine::KeyCode> KeyFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return engine::KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::KeyCode::Return;
    case SDLK_SPACE:
        return engine::KeyCode::Space;
    case SDLK_s:
        return engine::KeyCode::S;
    case SDLK_c:
        return engine::KeyCode::C;
    case SDLK_e:
        return engine::KeyCode::E;
    case SDLK_BACKSPACE:
        return engine::KeyCode::Backspace;
    default:
        return std::nullopt;
    }
}
} // namespace

// At least 1 in each direction, because ToScreen divides by both values.
void InputMapper::SetWindowSize(int width, int height) {
    windowWidth_ = std::max(width, 1);
    windowHeight_ = std::max(height, 1);
}

// With a 540x960 window on a 1080x1920 screen both scales are 2, so the top-left unit (0, 0)
// becomes (1, 1919).
Vector2 InputMapper::ToScreen(float x, float y) const {
    // Window units, y down, from the top-left corner, to engine pixels, y up; a pixel counts at its centre.
    const float sx = static_cast<float>(engine::Screen::width()) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(engine::Screen::height()) / static_cast<float>(windowHeight_);
    return {(x + 0.5f) * sx, (static_cast<float>(windowHeight_) - (y + 0.5f)) * sy};
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, so the window's size
// plays no part and only y is flipped.
Vector2 InputMapper::FingerToScreen(float x, float y) const {
    return {x * static_cast<float>(engine::Screen::width()),
            (1 - y) * static_cast<float>(engine::Screen::height())};
}

// Either cause alone pauses, and both must clear to resume: a window restored without focus stays
// paused until focus is gained.
void InputMapper::UpdatePause() {
    const bool paused = minimized_ || !focused_;
    if (paused == paused_) return; // focus and minimise often come together: one notice per change
    paused_ = paused;
    engine::Engine::Current().SetPaused(paused);
}

// Forgetting each touch along with cancelling it matters: a button release or finger event that
// arrives afterwards finds no touch and is ignored until a new press.
void InputMapper::CancelTouches() {
    // The system takes the screen away: touches end without a tap, as an interrupted phone does.
    if (mouseDown_) InputSimulator::TouchCancel(kMouseFinger);
    mouseDown_ = false;
    if (pinching_) {
        InputSimulator::TouchCancel(kPinchFingers[0]);
        InputSimulator::TouchCancel(kPinchFingers[1]);
        pinching_ = false;
    }
    for (const auto& [id, finger] : fingers_)
        InputSimulator::TouchCancel(finger);
    fingers_.clear();
}

// Lifts both fingers where the last wheel step left them; does nothing without a pinch, so callers
// need not check.
void InputMapper::EndPinch() {
    if (!pinching_) return;
    InputSimulator::TouchUp(pinchCentre_ - Vector2{pinchHalfSpan_, 0}, kPinchFingers[0]);
    InputSimulator::TouchUp(pinchCentre_ + Vector2{pinchHalfSpan_, 0}, kPinchFingers[1]);
    pinching_ = false;
}

// The centre is fixed when the pinch starts, so moving the mouse during it does not drag the
// gesture along. The fingers go down at the starting span before the first move, which gives the
// engine a distance to compare with.
void InputMapper::Wheel(float steps) {
    if (mouseDown_ || steps == 0 || !std::isfinite(steps)) return; // a drag is in progress: no second gesture
    if (!pinching_) {
        pinching_ = true;
        pinchCentre_ = pointer_;
        pinchHalfSpan_ = kPinchStartHalfSpan;
        InputSimulator::TouchDown(pinchCentre_ - Vector2{pinchHalfSpan_, 0}, kPinchFingers[0]);
        InputSimulator::TouchDown(pinchCentre_ + Vector2{pinchHalfSpan_, 0}, kPinchFingers[1]);
    }
    // Wheel up zooms in: the fingers spread.
    pinchHalfSpan_ = std::clamp(pinchHalfSpan_ * std::pow(kPinchStep, steps), 10.0f, 4000.0f);
    InputSimulator::TouchMove(pinchCentre_ - Vector2{pinchHalfSpan_, 0}, kPinchFingers[0]);
    InputSimulator::TouchMove(pinchCentre_ + Vector2{pinchHalfSpan_, 0}, kPinchFingers[1]);
    pinchIdle_ = 0;
}

// A wheel step sets the count to 0; the next eight calls raise it to 8 and keep the pinch, and the
// ninth ends it.
void InputMapper::BeforeFrame() {
    if (pinching_ && ++pinchIdle_ > kPinchIdleFrames) EndPinch();
}

InputMapper::Result InputMapper::Handle(const SDL_Event& e) {
    // Focus or restore events that follow a close must not resume the engine, and a second close
    // must not raise the notices again.
    if (closed_) return Result::Close;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        // The pinch is lifted before the mouse touch goes down, so the engine does not see both
        // gestures at once.
        EndPinch();
        pointer_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        InputSimulator::TouchDown(pointer_, kMouseFinger);
        mouseDown_ = true;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        // While pinching, only pointer_ is updated, so the next pinch starts where the mouse is by
        // then.
        if (mouseDown_)
            InputSimulator::TouchMove(pointer_, kMouseFinger);
        else if (!pinching_)
            InputSimulator::MovePointer(pointer_);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        pointer_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        InputSimulator::TouchUp(pointer_, kMouseFinger);
        mouseDown_ = false;
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float steps = e.wheel.preciseY;
        // A flipped wheel reports the opposite sign; negating it keeps the zoom direction the
        // same.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        Wheel(steps);
        break;
    }
    case SDL_FINGERDOWN: {
        // A second down for a finger already held would replace its id and leave the first touch
        // without an end.
        if (fingers_.contains(e.tfinger.fingerId)) break;
        const int finger = nextFinger_++;
        // Wraps back to 10 rather than 0, which keeps clear of the mouse and pinch ids.
        if (nextFinger_ > 1000000) nextFinger_ = kFirstScreenFinger; // ids of a long session stay small
        fingers_[e.tfinger.fingerId] = finger;
        InputSimulator::TouchDown(FingerToScreen(e.tfinger.x, e.tfinger.y), finger);
        break;
    }
    case SDL_FINGERMOTION:
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
            InputSimulator::TouchMove(FingerToScreen(e.tfinger.x, e.tfinger.y), it->second);
        }
        break;
    case SDL_FINGERUP:
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
            InputSimulator::TouchUp(FingerToScreen(e.tfinger.x, e.tfinger.y), it->second);
            fingers_.erase(it);
        }
        break;
    case SDL_KEYDOWN:
        // A held key sends repeated down events; only the first counts as a press.
        if (e.key.repeat != 0) break;
        if (const auto key = KeyFor(e.key.keysym.sym)) InputSimulator::KeyDown(*key);
        break;
    case SDL_KEYUP:
        if (const auto key = KeyFor(e.key.keysym.sym)) InputSimulator::KeyUp(*key);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            CancelTouches();
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            CancelTouches();
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // During a drag the touch goes on outside the window, so the pointer is not reported
            // as gone.
            if (!mouseDown_) InputSimulator::PointerLeave();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Takes the same path as SDL_QUIT below; if SDL sends its own quit afterwards, closed_
            // absorbs it.
            return Handle(SDL_Event{SDL_QUIT});
        default:
            break;
        }
        break;
    case SDL_QUIT: {
        // Closing is pause then quit, so the game saves as it does when a phone sends it away.
        closed_ = true;
        CancelTouches();
        // A window closed while minimised or unfocused has already raised its pause, so only the
        // quit follows.
        if (!paused_) {
            paused_ = true;
            engine::Engine::Current().SetPaused(true);
        }
        auto& engine = engine::Engine::Current();
        if (!engine.quitRequested()) engine.Quit();
        return Result::Close;
    }
    default:
        break;
    }
    return Result::Continue;
}

} // namespace game
