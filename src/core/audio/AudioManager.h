// Background music and sound effects: the player's switches in preferences, one shared effect source,
// looping copies tracked per clip, real-time fades.
#pragma once

#include "core/container/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/scene/WeakRef.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AudioManager : public GameManager {
public:
    static constexpr double FADE_SECONDS = 1.0;

    // Set with the manager's data: the music played from start-up.
    engine::AudioClipPtr defaultMusic;

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(AudioManager); }

    bool Music() const;
    void SetMusic(bool value);
    bool SFX() const;
    void SetSFX(bool value);
    bool Vibration() const;
    void SetVibration(bool value);

    void PlaySfx(const engine::AudioClipPtr& clip, bool isLoop = false, float duration = 0);
    void PlayOneShot(const engine::AudioClipPtr& clip);
    void StopSfx(const engine::AudioClipPtr& clip);
    void StopAllSfx();
    void SetSfxVolume(float amount);
    void PlayMusic(const engine::AudioClipPtr& clip, bool isLoop);
    // Silences everything while an advertisement plays.
    void ForceMuteAll();
    // Applies the stored switches again once the advertisement closed.
    void RestoreVolume();

    engine::AudioSource* musicSource() const { return musicSource_.Get(); }
    engine::AudioSource* sfxSource() const { return sfxSource_.Get(); }
    // The looping copies of a clip that still play.
    std::vector<engine::AudioSource*> LoopingCopies(const engine::AudioClipPtr& clip) const;

    bool isMusicMute = false;
    bool isSfxMute = false;
    float originVol = 1;

private:
    std::vector<engine::AudioSource*> AllCopies() const;
    engine::WeakRef<engine::AudioSource> musicSource_;
    engine::WeakRef<engine::AudioSource> sfxSource_;
    std::map<engine::AudioClipPtr, std::vector<engine::WeakRef<engine::AudioSource>>> sfxList_;
    engine::Event<const std::string&>::Token sceneLoadedToken_ = 0;
    bool subscribed_ = false;
    // Delayed actions and the scene-load handler reach the manager only while it exists.
    std::shared_ptr<const char> lifetime_ = std::make_shared<const char>('a');
};

} // namespace game
