// The toast: one line of already translated text that pops in and disappears 3 s after the latest call.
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

    // Scene data.
    engine::WeakRef<engine::Text> conten;
    engine::AudioClipPtr appearClip;

    Notify();

    // Plays the appear sound, writes the text and scales the toast in from 0; a newer call replaces the
    // text and starts the 3 s again.
    void Show(const std::string& text);
    void Hide();

    // For callers that may run where there is no popup layer (a save failing during start-up): the toast
    // of the current scene when it has one, else the text goes to the log.
    static void Post(const std::string& text);
};

} // namespace game
