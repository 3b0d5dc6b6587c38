// The toast: a short already translated text that pops in and disappears 3 s after the latest call; it
// grows downward to hold a text longer than its template's lines, so nothing is cut.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"
#include "ui/framework/BasePopup.h"

#include <string>

namespace game {

class Notify : public BasePopup<Notify> {
public:
    static constexpr double HIDE_DELAY = 3.0;
    static constexpr float TEXT_MARGIN = 12;

    // Scene data.
    engine::WeakRef<engine::Text> conten;
    engine::AudioClipPtr appearClip;

    Notify();

    // Plays the appear sound, writes the text, fits the toast's height to it and scales the toast in from 0;
    // a newer call replaces the text and starts the 3 s again.
    void Show(const std::string& text);
    void Hide();

    // For callers that may run where there is no popup layer (a save failing during start-up): the toast
    // of the current scene when it has one, else the text goes to the log.
    static void Post(const std::string& text);
    // For a notice the player must see (the save could not be read): the toast of the current scene when it
    // has a popup layer, else the toast of the first scene loaded later that has one (the island after the
    // splash). Nothing is kept past the engine it was posted in.
    static void PostWhenShown(const std::string& text);
    // The current scene has a popup layer with the toast's template.
    static bool CanShow();

private:
    // The template's heights of the toast and its text: the least they shrink back to.
    void FitToText(engine::Text& label);
    float baseHeight_ = -1;
    float baseTextHeight_ = -1;
};

} // namespace game
