// Sound sources: voices started and ended on the real clock, volume handed to every voice.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Plays one main voice and a list of one-shots through AudioSystem, and decides by its own clock
// when each has ended. Play and PlayOneShot start voices and note the frame; Update adds unscaled
// time and stops those that reach their clip's length. Volume and mute meet in Effective, whose
// result goes to each voice at its start and again on every SetVolume. Disabling or destroying the
// source stops all its voices.
constexpr double kEpsilon = 1e-6;

// Outside a frame this gives -1, which matches no running frame, so a sound started there is
// counted from the next Update.
int64_t FrameNow() {
    Engine& engine = Engine::Current();
    return engine.InFrame() ? engine.frameCount() : -1;
}
} // namespace

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    AudioSystem& audio = AudioSystem::Current();
    if (voice_) audio.SetVoiceVolume(voice_, Effective(1));
    // Each one-shot keeps its own scale: at volume 0.5 a shot of scale 0.5 sounds at 0.25, and
    // raising the volume to 1 brings it to 0.5.
    for (const auto& shot : oneShots_)
        audio.SetVoiceVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::SetMute(bool muted) {
    mute = muted;
    // Setting the unchanged volume again pushes the new mute state to the voices already playing.
    SetVolume(volume_);
}

void AudioSource::SetClip(const std::string& address) {
    clip = AudioClipLibrary::Current().Load(address);
}

void AudioSource::Play() {
    AudioSystem& audio = AudioSystem::Current();
    // The old voice stops before the checks below, so Play without a clip, or on an inactive
    // object, still silences it.
    if (voice_) audio.StopVoice(voice_);
    voice_ = 0;
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.Play: '" + gameObject()->name() + "' is inactive or disabled");
        return;
    }
    voice_ = audio.StartVoice(*clip, loop, Effective(1), false, gameObject()->name());
    elapsed_ = 0;
    playFrame_ = FrameNow();
}

void AudioSource::Stop() {
    StopAll();
}

void AudioSource::StopAll() {
    // AudioSystem is reached through the current engine, so without one there is nothing to ask.
    if (!Engine::HasCurrent()) return;
    AudioSystem& audio = AudioSystem::Current();
    if (voice_) audio.StopVoice(voice_);
    voice_ = 0;
    for (const auto& shot : oneShots_)
        audio.StopVoice(shot.voice);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    const float scale = std::clamp(volumeScale, 0.f, 1.f);
    const uint64_t voice =
        AudioSystem::Current().StartVoice(*oneShot, false, Effective(scale), true, gameObject()->name());
    oneShots_.push_back({voice, oneShot->length, 0, scale, FrameNow()});
}

AudioSource* AudioSource::Duplicate(GameObject* parent) const {
    GameObject* copy = GameObject::Create(gameObject()->name(), parent);
    copy->transform().localPosition = transform().localPosition;
    auto* source = copy->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    source->playOnAwake = playOnAwake;
    source->mute = mute;
    // Written directly, since the copy has no voices that SetVolume would need to update.
    source->volume_ = volume_;
    return source;
}

Tween AudioSource::FadeVolume(float to, double seconds) {
    AudioSource* self = this;
    // The fade running ends here: left on, a fade-out ending after a fade-in began would still run its
    // completion (a stop) and leave the source silent.
    Tweens::Kill(this, "volume");
    return Tweens::To<float>(
               this, "volume", [self] { return self->volume(); }, [self](float v) { self->SetVolume(v); }, to,
               seconds)
        .SetClock(TweenClock::Real);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopAll();
}

void AudioSource::OnDestroy() {
    StopAll();
}

void AudioSource::Update() {
    const double step = Time::unscaledDeltaTime();
    const int64_t frame = Engine::Current().frameCount();
    AudioSystem& audio = AudioSystem::Current();
    // The step of the starting frame is left out, because that time passed before the sound began.
    if (voice_ && playFrame_ != frame) {
        elapsed_ += step;
        const double length = clip ? clip->length : 0;
        if (loop && length > 0) {
            // Keeps the overshoot: a 2 s loop at 1.9 s plus a 0.3 s step goes on from 0.2 s. A
            // loop of length 0 takes the other branch and ends.
            elapsed_ = std::fmod(elapsed_, length);
            if (length - elapsed_ < kEpsilon) elapsed_ = 0; // a loop end reached by summed frame times
        } else if (elapsed_ >= length - kEpsilon) {
            audio.StopVoice(voice_);
            voice_ = 0;
        }
    }
    for (auto& shot : oneShots_) {
        if (shot.startFrame != frame) shot.elapsed += step;
    }
    // Runs after the times are advanced, so a shot is stopped and dropped in the same Update that
    // brings it to its end.
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        if (shot.elapsed < shot.length - kEpsilon) return false;
        audio.StopVoice(shot.voice);
        return true;
    });
}

} // namespace engine
