// A particle effect stand-in: plays for its main duration (or loops), with its start delay and particle
// lifetime, so "is playing" and "main duration" answer as the effect would; the window draws it.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

enum class ParticleChildren { Include, Exclude };

class ParticleSystem : public Component {
public:
    double duration = 1; // main duration: seconds of emission per cycle
    bool looping = false;
    double startDelay = 0;
    double startLifetime =
        0;                   // seconds a particle lives: the effect is still playing that long after emission
    bool playOnAwake = true; // plays whenever it becomes enabled
    float scale = 1;         // size of the effect
    bool unscaledTime = false;

    // Starts from the beginning (also when playing). Child effects follow unless excluded.
    void Play(ParticleChildren children = ParticleChildren::Include);
    // Stops emitting; particles already out live their lifetime (isPlaying stays true until then).
    void Stop(ParticleChildren children = ParticleChildren::Include);
    // Removes every particle at once: nothing plays any more.
    void Clear(ParticleChildren children = ParticleChildren::Include);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    double time() const { return time_; } // seconds since Play, delay included
    int playCount() const { return plays_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Fn> void ForEach(ParticleChildren children, const Fn& fn);

    bool playing_ = false;
    bool emitting_ = false;
    double time_ = 0;
    double stoppedAt_ = 0;
    int plays_ = 0;
    int64_t playFrame_ = -1; // played during this frame: its time starts in the next one
};

} // namespace engine
