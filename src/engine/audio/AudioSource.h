// A sound source on a scene object: one clip played once or in a loop, overlapping one-shots, volume
// and mute. Sound runs in real time: the game's time scale does not slow it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false; // plays `clip` whenever it becomes enabled
    bool mute = false;

    float volume() const { return volume_; }
    // Clamped to 0..1; applies to what plays now, one-shots included.
    void SetVolume(float volume);
    void SetMute(bool muted);
    // The clip at a content address (AudioClipLibrary); none when it cannot be found.
    void SetClip(const std::string& address);

    // Plays `clip` from its start (again, when it already plays). Nothing without a clip.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    bool isPlaying() const { return voice_ != 0; }
    double time() const { return voice_ != 0 ? elapsed_ : 0; } // seconds into the clip

    // Plays `oneShot` once over whatever plays, at `volumeScale` of the source's volume.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    // A new object of the same name under `parent` with a source set up like this one (clip, loop,
    // volume, mute, play on awake); nothing plays on it yet.
    AudioSource* Duplicate(GameObject* parent) const;

    // Fades the volume in real time; a later fade or a stop of the source's tweens ends it.
    Tween FadeVolume(float to, double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct OneShot {
        uint64_t voice;
        double length;
        double elapsed;
        float scale;
        int64_t startFrame;
    };
    float Effective(float scale) const { return mute ? 0.f : volume_ * scale; }
    void StopAll();

    float volume_ = 1;
    uint64_t voice_ = 0;
    double elapsed_ = 0;
    int64_t playFrame_ = -1;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
