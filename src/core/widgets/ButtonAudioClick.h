// Plays a click sound whenever the button on the same object is clicked.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace game {

class ButtonAudioClick : public engine::Component {
public:
    engine::AudioClipPtr clickClip;

    void Start() override;
};

} // namespace game
