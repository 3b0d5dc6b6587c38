// Turns the window's events into the engine's input and application notices: the left mouse button is
// one touch, the wheel a pinch around the pointer, fingers of a touch screen are touches, Escape is the
// platform's back key, and minimising, focus and closing raise pause, resume and quit.
#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <map>

union SDL_Event;

namespace game {

class InputMapper {
public:
    // Touch ids: the mouse is finger 0, a wheel pinch fingers 1 and 2, touch-screen fingers from 10 up.
    static constexpr int kMouseFinger = 0;
    static constexpr int kPinchFingers[2] = {1, 2};
    static constexpr int kFirstScreenFinger = 10;
    // A pinch starts with the fingers this far from the pointer and ends this many frames after the
    // last wheel step; each wheel step spreads (or closes) them by kPinchStep.
    static constexpr float kPinchStartHalfSpan = 100;
    static constexpr float kPinchStep = 1.1f;
    static constexpr int kPinchIdleFrames = 8;

    // The window's size in its own units (mouse coordinates); the engine's screen size is read from
    // engine::Screen, so a high-density window maps to its pixels.
    void SetWindowSize(int width, int height);

    enum class Result { Continue, Close };
    // Feeds one event to the current engine. Close: the window is being closed (pause and quit have
    // been raised).
    Result Handle(const SDL_Event& event);
    // Called once before each frame: ends a pinch whose wheel has stopped.
    void BeforeFrame();

    bool paused() const { return paused_; }
    bool minimized() const { return minimized_; }
    bool pinching() const { return pinching_; }

private:
    engine::Vector2 ToScreen(float x, float y) const;
    engine::Vector2 FingerToScreen(float x, float y) const;
    void Wheel(float steps);
    void EndPinch();
    void CancelTouches();
    void UpdatePause();

    int windowWidth_ = 540;
    int windowHeight_ = 960;
    engine::Vector2 pointer_{};
    bool mouseDown_ = false;
    bool pinching_ = false;
    float pinchHalfSpan_ = kPinchStartHalfSpan;
    engine::Vector2 pinchCentre_{};
    int pinchIdle_ = 0;
    std::map<int64_t, int> fingers_; // the screen's finger ids to ours
    int nextFinger_ = kFirstScreenFinger;
    bool focused_ = true;
    bool minimized_ = false;
    bool paused_ = false;
    bool closed_ = false;
};

} // namespace game
