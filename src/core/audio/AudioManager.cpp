// Music and sound effects.
#include "core/audio/AudioManager.h"

#include "core/container/ManagerContainer.h"
#include "core/container/ManagerExtension.h"
#include "engine/base/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace game {

namespace {
// Plays music through one source and short effects through another, and gives every looping effect
// a copy of its own, listed under its clip in sfxList_. The list holds weak references, so a copy
// destroyed elsewhere reads as null and is skipped. Initialize must run first, because it creates
// both sources and reads the stored switches into the mute flags that later calls check. Timed
// loops end through delayed actions, and a scene load ends the rest.
engine::AudioSource* MakeSource(const char* name, engine::GameObject* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    return go->AddComponent<engine::AudioSource>();
}
} // namespace

void AudioManager::Initialize() {
    engine::GameObject* parent = ManagerExtension::Container().gameObject();
    sfxSource_ = MakeSource("SFXSource", parent);
    musicSource_ = MakeSource("MusicSource", parent);
    auto* music = musicSource_.Get();
    music->clip = defaultMusic;
    music->loop = true;
    music->Play();
    // Read before any fade has started, so it holds the source's own level; SetMusic fades back to
    // it.
    originVol = music->volume();
    isMusicMute = !Music();
    if (isMusicMute) music->Stop();
    isSfxMute = !SFX();
    // A repeated Initialize must not subscribe a second time.
    if (!subscribed_) {
        subscribed_ = true;
        // A scene load (an island, the overlay, "Reset") ends every looping effect.
        sceneLoadedToken_ = engine::Engine::Current().sceneLoaded().Subscribe(
            [this](const std::string&) { StopAllSfx(); }, std::weak_ptr<const void>(lifetime_));
    }
}

bool AudioManager::Music() const {
    return engine::PlayerPrefs::GetInt("music_audio", 1) == 1;
}
bool AudioManager::SFX() const {
    return engine::PlayerPrefs::GetInt("sfx_audio", 1) == 1;
}
bool AudioManager::Vibration() const {
    return engine::PlayerPrefs::GetInt("vibration_audio", 1) == 1;
}
void AudioManager::SetVibration(bool value) {
    engine::PlayerPrefs::SetInt("vibration_audio", value ? 1 : 0);
}

void AudioManager::SetMusic(bool value) {
    engine::PlayerPrefs::SetInt("music_audio", value ? 1 : 0);
    isMusicMute = !value;
    auto* music = musicSource_.Get();
    if (music == nullptr) return;
    if (value) {
        // The source was stopped when the music went off, so it has to play again before a fade
        // can be heard.
        music->Play();
        music->FadeVolume(originVol, FADE_SECONDS).SetEase(engine::Ease::InQuad);
    } else {
        // Stopping waits for the end of the fade, by which time the source may be gone.
        engine::WeakRef<engine::AudioSource> weak(music);
        music->FadeVolume(0, FADE_SECONDS).SetEase(engine::Ease::OutQuad).OnComplete([weak] {
            if (auto* source = weak.Get()) source->Stop();
        });
    }
}

void AudioManager::SetSFX(bool value) {
    engine::PlayerPrefs::SetInt("sfx_audio", value ? 1 : 0);
    isSfxMute = !value;
    // Looping copies are faded but not stopped, so switching effects back on within their lifetime
    // makes them audible again. New effects are held back by isSfxMute.
    for (auto* copy : AllCopies())
        copy->FadeVolume(value ? 1.0f : 0.0f, FADE_SECONDS).SetEase(engine::Ease::OutQuad);
}

void AudioManager::PlaySfx(const engine::AudioClipPtr& clip, bool isLoop, float duration) {
    if (isSfxMute || !clip) return;
    auto* shared = sfxSource_.Get();
    if (shared == nullptr) return;
    if (!isLoop) {
        shared->PlayOneShot(clip);
        return;
    }
    engine::GameObject* parent = ManagerExtension::Container().gameObject();
    // A loop needs its own source, since it is stopped by destroying the source's object, and the
    // shared one must survive.
    engine::AudioSource* copy = shared->Duplicate(parent);
    copy->clip = clip;
    copy->loop = true;
    copy->Play();
    sfxList_[clip].push_back(copy);
    // With a duration of 0 the copy loops until it is stopped by clip or by a scene load. A
    // 2-second clip with duration 5 plays for 2 * floor(2.5) = 4 seconds; with duration 1.5 the
    // result is 0.
    if (duration > 0) {
        // Whole loops only: shorter than one clip length ends it at once.
        const double t = clip->length > 0 ? clip->length * std::floor(duration / clip->length) : 0;
        engine::WeakRef<engine::AudioSource> weak(copy);
        if (t <= 0) {
            engine::Object::Destroy(copy->gameObject());
        } else {
            ManagerExtension::DelayInvoke(
                nullptr,
                [weak] {
                    if (auto* source = weak.Get()) engine::Object::Destroy(source->gameObject());
                },
                static_cast<float>(t));
        }
        std::weak_ptr<const char> alive = lifetime_;
        // Drops the finished copy from the list, along with other dead references of the same
        // clip. StopSfx may have removed the whole entry by then, hence the new lookup. The action
        // captures this, so the lifetime check has to come first.
        ManagerExtension::DelayInvoke(
            nullptr,
            [this, alive, clip, weak] {
                if (alive.expired()) return;
                auto it = sfxList_.find(clip);
                if (it == sfxList_.end()) return;
                std::erase_if(it->second, [&](const auto& ref) { return ref == weak || !ref; });
            },
            static_cast<float>(t));
    }
}

void AudioManager::PlayOneShot(const engine::AudioClipPtr& clip) {
    if (isSfxMute || !clip) return;
    if (auto* shared = sfxSource_.Get()) shared->PlayOneShot(clip);
}

void AudioManager::StopSfx(const engine::AudioClipPtr& clip) {
    auto it = sfxList_.find(clip);
    if (it == sfxList_.end()) return;
    for (auto& ref : it->second) {
        if (auto* source = ref.Get()) engine::Object::Destroy(source->gameObject());
    }
    // The entry goes as a whole; delayed actions still pending for these copies then find a dead
    // reference or no entry.
    sfxList_.erase(it);
}

void AudioManager::StopAllSfx() {
    for (auto& [clip, copies] : sfxList_) {
        for (auto& ref : copies) {
            if (auto* source = ref.Get()) engine::Object::Destroy(source->gameObject());
        }
    }
    sfxList_.clear();
}

void AudioManager::SetSfxVolume(float amount) {
    for (auto* copy : AllCopies())
        copy->SetVolume(amount);
}

void AudioManager::PlayMusic(const engine::AudioClipPtr& clip, bool isLoop) {
    auto* music = musicSource_.Get();
    // Asking for the clip already set changes nothing, so the music does not restart and its loop
    // setting stays.
    if (music == nullptr || music->clip == clip) return;
    music->clip = clip;
    music->loop = isLoop;
    music->SetVolume(0);
    // While muted the new clip is set but stays silent; SetMusic(true) starts it later.
    if (!isMusicMute) music->Play();
    music->FadeVolume(1, FADE_SECONDS).SetEase(engine::Ease::OutQuad);
}

// Leaves the preferences and the mute flags untouched, which is what lets RestoreVolume find the
// player's choice again.
void AudioManager::ForceMuteAll() {
    if (auto* music = musicSource_.Get()) {
        engine::WeakRef<engine::AudioSource> weak(music);
        music->FadeVolume(0, FADE_SECONDS).SetEase(engine::Ease::OutQuad).OnComplete([weak] {
            if (auto* source = weak.Get()) source->Stop();
        });
    }
    for (auto* copy : AllCopies())
        copy->FadeVolume(0, FADE_SECONDS).SetEase(engine::Ease::OutQuad);
}

void AudioManager::RestoreVolume() {
    // Each setter is given its own stored value, so the preferences keep their values while the
    // fades and the music start run again.
    SetSFX(SFX());
    SetMusic(Music());
}

std::vector<engine::AudioSource*> AudioManager::LoopingCopies(const engine::AudioClipPtr& clip) const {
    std::vector<engine::AudioSource*> out;
    auto it = sfxList_.find(clip);
    if (it == sfxList_.end()) return out;
    for (const auto& ref : it->second) {
        if (auto* source = ref.Get()) out.push_back(source);
    }
    return out;
}

// The shared effect source is not among these, so volume changes made through this list do not
// reach one-shot effects.
std::vector<engine::AudioSource*> AudioManager::AllCopies() const {
    std::vector<engine::AudioSource*> out;
    for (const auto& [clip, copies] : sfxList_) {
        for (const auto& ref : copies) {
            if (auto* source = ref.Get()) out.push_back(source);
        }
    }
    return out;
}

} // namespace game
