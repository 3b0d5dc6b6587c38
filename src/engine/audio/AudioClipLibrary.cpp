// Clips by address: WAVE headers for their length, or the content's list of lengths.
#include "engine/audio/AudioClipLibrary.h"

#include "engine/base/Log.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

// Resolves a sound address to a shared clip, trying the cache, then a WAVE header, then the listed
// lengths. Load reads the list only when the first two give nothing, and both content paths end in
// Register, which fills the cache that later loads answer from. A failed lookup is not cached, so
// the next call searches and logs again.
AudioClipLibrary& AudioClipLibrary::Current() {
    return Engine::Current().Service<AudioClipLibrary>();
}

AudioClipLibrary::AudioClipLibrary()
    : source_([](const std::string& path) { return Resources::LoadText(path); }) {}

void AudioClipLibrary::ReadManifest() {
    if (manifestRead_) return;
    // Set before reading, so an absent or malformed list is not fetched again until SetFileSource
    // clears the flag.
    manifestRead_ = true;
    listed_.clear();
    std::optional<std::string> text = source_ ? source_("Audio/clips.json") : std::nullopt;
    if (!text) return;
    const auto root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("Audio/clips.json is malformed: not a JSON object");
        return;
    }
    for (const auto& [address, length] : root.items()) {
        if (!length.is_number() || !std::isfinite(length.get<double>()) || length.get<double>() < 0) {
            Log::Error("Audio/clips.json: bad length for '" + address + "'");
            // One bad entry is skipped and the others still count.
            continue;
        }
        listed_[address] = length.get<double>();
    }
}

AudioClipPtr AudioClipLibrary::Load(const std::string& address) {
    if (auto it = clips_.find(address); it != clips_.end()) return it->second;
    if (source_) {
        if (std::optional<std::string> bytes = source_(address)) {
            if (std::optional<double> length = AudioClip::WavLength(*bytes))
                return Register(address, *length);
        }
    }
    ReadManifest();
    if (auto it = listed_.find(address); it != listed_.end()) return Register(address, it->second);
    Log::Error("Audio clip not found: " + address);
    return nullptr;
}

AudioClipPtr AudioClipLibrary::Register(const std::string& address, double length) {
    // A negative or non-finite length is stored as 0.
    auto clip =
        std::make_shared<AudioClip>(AudioClip{address, std::isfinite(length) && length > 0 ? length : 0});
    // Holders of an earlier clip at this address keep their old object; only later loads see the
    // new one.
    clips_[address] = clip;
    return clip;
}

} // namespace engine
