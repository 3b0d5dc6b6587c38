// Where sound goes: the window plays it (SDL2_mixer); headless runs need no backend at all.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A voice is one playing of a clip; its id is never reused within a run.
    virtual void Play(uint64_t voice, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void Stop(uint64_t voice) = 0;
};

} // namespace engine
