// The voices playing in the running engine: a record of what played, when and for how long (in real
// time), handed on to the window's backend when there is one.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/EngineService.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioVoiceRecord {
    uint64_t voice = 0;
    std::string clip;   // address
    std::string source; // name of the source's object
    bool loop = false;
    bool oneShot = false;
    double start = 0; // real time
    double end = -1;  // real time; -1 while it plays
    float volume = 1; // the latest volume (0 when muted)
    bool playing() const { return end < 0; }
    double Duration(double now) const { return (end < 0 ? now : end) - start; }
};

class AudioSystem final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    static AudioSystem& Current();

    uint64_t StartVoice(const AudioClip& clip, bool loop, float volume, bool oneShot,
                        std::string_view source);
    void SetVoiceVolume(uint64_t voice, float volume);
    void StopVoice(uint64_t voice);

    void SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }

    // The most recent voices, oldest first (at most kHistoryLimit are kept, so a long run stays small).
    static constexpr std::size_t kHistoryLimit = 4096;
    const std::deque<AudioVoiceRecord>& history() const { return history_; }
    std::vector<AudioVoiceRecord> Playing() const;
    // How many voices of the clip started (within the kept history).
    int CountStarts(std::string_view clip) const;
    void ClearHistory() { history_.clear(); }

private:
    AudioVoiceRecord* Find(uint64_t voice);

    std::unique_ptr<AudioBackend> backend_;
    std::deque<AudioVoiceRecord> history_;
    uint64_t lastVoice_ = 0;
};

} // namespace engine
