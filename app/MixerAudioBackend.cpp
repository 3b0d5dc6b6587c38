// Voices map to mixer channels. A channel that finished is reused for a later voice, so every call
// checks that the channel still belongs to the voice before touching it.
#include "app/MixerAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace game {

namespace {
// Plays the engine's voices on SDL_mixer channels. Play loads or finds the clip's chunk, starts it
// on a free channel and records the pairing in both directions; the other calls look the channel
// up through ChannelOf, which needs both records to agree. Chunks are cached by address and belong
// to this object until it is destroyed. If the device did not open, the public calls return early
// without touching the mixer.
int MixVolume(float volume) {
    // Clamping does not remove NaN, and rounding it has no defined result; infinities also become
    // silence, not full volume.
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

MixerAudioBackend::MixerAudioBackend(std::string contentDir)
    : sdl_(SDL_INIT_AUDIO)
    , contentDir_(std::move(contentDir)) {
    if (!sdl_.ok()) {
        error_ = sdl_.error();
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3); // formats that cannot start still leave WAVE files playing
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = std::string("Mix_OpenAudio: ") + Mix_GetError();
        // The destructor does nothing when open_ is false, so Mix_Init is undone here.
        Mix_Quit();
        return;
    }
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    open_ = true;
}

// Channels are halted before their chunks are freed, as the mixer may still be reading them. sdl_
// is destroyed after this body, so the mixer closes first.
MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [address, chunk] : chunks_) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::string& address) {
    if (auto it = chunks_.find(address); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // An address never climbs out of the content folder.
    if (!address.empty() && address.find("..") == std::string::npos) {
        const std::string path =
            std::filesystem::path(address).is_absolute() ? address : contentDir_ + "/" + address;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            chunk = Mix_LoadWAV(path.c_str());
            if (chunk == nullptr)
                engine::Log::Warning("Audio: cannot play " + path + " (" + Mix_GetError() + ")");
        }
    }
    chunks_.emplace(address, chunk); // a clip without a file stays silent without looking again
    return chunk;
}

// If voice 7 ended on channel 3 and voice 9 then started there, channelVoice_[3] is 9 and voice 7
// gets -1.
int MixerAudioBackend::ChannelOf(uint64_t voice) const {
    const auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    const int channel = it->second;
    if (channelVoice_[static_cast<std::size_t>(channel)] != voice || Mix_Playing(channel) == 0) return -1;
    return channel;
}

void MixerAudioBackend::Play(uint64_t voice, const engine::AudioClip& clip, bool loop, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(clip.address);
    if (chunk == nullptr) return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        if (!warnedFull_) {
            // Never reset, so a busy mixer is logged once in this object's lifetime.
            warnedFull_ = true;
            engine::Log::Warning(
                "Audio: every mixer channel is busy; further sounds are skipped while it lasts");
        }
        return;
    }
    // Set on every start, because a channel keeps the volume of its previous sound.
    Mix_Volume(channel, MixVolume(volume));
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    voiceChannel_[voice] = channel;
    // Voices that end by themselves leave their entry behind. Past 128 entries, those whose
    // channel has gone to another voice are dropped, leaving at most one per channel.
    if (voiceChannel_.size() > 4 * static_cast<std::size_t>(kChannels)) {
        std::erase_if(voiceChannel_, [this](const auto& entry) {
            return channelVoice_[static_cast<std::size_t>(entry.second)] != entry.first;
        });
    }
}

void MixerAudioBackend::SetVolume(uint64_t voice, float volume) {
    if (!open_) return;
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudioBackend::Stop(uint64_t voice) {
    if (!open_) return;
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
    voiceChannel_.erase(voice);
}

bool MixerAudioBackend::IsSounding(uint64_t voice) const {
    return open_ && ChannelOf(voice) >= 0;
}

int MixerAudioBackend::MixerVolume(uint64_t voice) const {
    if (!open_) return -1;
    const int channel = ChannelOf(voice);
    // A volume of -1 asks the mixer for the current value without changing it.
    return channel >= 0 ? Mix_Volume(channel, -1) : -1;
}

} // namespace game
