// The voice record and the hand-off to the backend.
#include "engine/audio/AudioSystem.h"

#include "engine/scene/Engine.h"

#include <algorithm>

namespace engine {

// Numbers each sound started, keeps a bounded record of it and passes the commands on to a backend
// if one is set. Callers hold only the voice id; later volume changes and stops look the record up
// by that id. Without a backend the record is still kept, so Playing and CountStarts work in
// headless runs.
AudioSystem& AudioSystem::Current() {
    return Engine::Current().Service<AudioSystem>();
}

uint64_t AudioSystem::StartVoice(const AudioClip& clip, bool loop, float volume, bool oneShot,
                                 std::string_view source) {
    const uint64_t voice = ++lastVoice_;
    history_.push_back({voice, clip.address, std::string(source), loop, oneShot,
                        Engine::Current().unscaledTime(), -1, volume});
    // The oldest records go first, even if their voice still plays.
    while (history_.size() > kHistoryLimit)
        history_.pop_front();
    if (backend_) backend_->Play(voice, clip, loop, volume);
    return voice;
}

AudioVoiceRecord* AudioSystem::Find(uint64_t voice) {
    // Recent voices are at the back.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        if (it->voice == voice) return &*it;
    }
    return nullptr;
}

void AudioSystem::SetVoiceVolume(uint64_t voice, float volume) {
    // A finished voice keeps the last volume it had while playing.
    if (AudioVoiceRecord* record = Find(voice); record && record->playing()) record->volume = volume;
    if (backend_) backend_->SetVolume(voice, volume);
}

void AudioSystem::StopVoice(uint64_t voice) {
    // Only the first stop sets the end time; a repeated one leaves it alone.
    if (AudioVoiceRecord* record = Find(voice); record && record->playing()) {
        record->end = Engine::Current().unscaledTime();
    }
    // Sent even without a record, so a voice already dropped from the history can still be
    // stopped.
    if (backend_) backend_->Stop(voice);
}

std::vector<AudioVoiceRecord> AudioSystem::Playing() const {
    std::vector<AudioVoiceRecord> out;
    for (const auto& r : history_) {
        if (r.playing()) out.push_back(r);
    }
    return out;
}

// Counts only starts still in the history; those trimmed by the limit are not included.
int AudioSystem::CountStarts(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(history_.begin(), history_.end(), [&](const auto& r) { return r.clip == clip; }));
}

} // namespace engine
