// Sound through SDL2_mixer: each voice of the engine's audio plays its clip's file from content on a
// mixer channel; a clip without a file plays silence, as does a machine without an audio device.
#pragma once

#include "app/render/SdlLibraries.h"
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace game {

class MixerAudioBackend final : public engine::AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device; when it cannot, `ok()` is false and every call does nothing.
    explicit MixerAudioBackend(std::string contentDir);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool ok() const { return open_; }
    const std::string& error() const { return error_; }

    void Play(uint64_t voice, const engine::AudioClip& clip, bool loop, float volume) override;
    void SetVolume(uint64_t voice, float volume) override;
    void Stop(uint64_t voice) override;

    // Whether the voice is sounding now (false once its clip ended, was stopped, or never had a file).
    bool IsSounding(uint64_t voice) const;
    // The voice's mixer volume, 0..128; -1 when it is not sounding.
    int MixerVolume(uint64_t voice) const;

private:
    Mix_Chunk* ChunkFor(const std::string& address);
    int ChannelOf(uint64_t voice) const; // -1 when not sounding

    SdlLibraries sdl_;
    std::string contentDir_;
    bool open_ = false;
    std::string error_;
    std::map<std::string, Mix_Chunk*> chunks_; // none for an address without a readable file
    std::vector<uint64_t> channelVoice_;       // the voice each channel last started
    std::unordered_map<uint64_t, int> voiceChannel_;
    bool warnedFull_ = false;
};

} // namespace game
