// Sound clips of the running engine by address, read once from content and shared.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/EngineService.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class AudioClipLibrary final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    // Reads the bytes of a content file by its path under the content folder; the shipped resources by
    // default.
    using FileSource = std::function<std::optional<std::string>(const std::string& path)>;

    AudioClipLibrary();
    static AudioClipLibrary& Current();

    // The clip at `address`: a WAVE file there gives its length; otherwise the length listed for the
    // address in "Audio/clips.json" ({"Audio/theme.ogg": 42.5}). None, with an error log, when neither
    // knows it.
    AudioClipPtr Load(const std::string& address);
    // A clip known without content (tests, generated sounds); replaces one of the same address.
    AudioClipPtr Register(const std::string& address, double length);
    void SetFileSource(FileSource source) {
        source_ = std::move(source);
        manifestRead_ = false;
    }

private:
    void ReadManifest();

    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::map<std::string, double, std::less<>> listed_;
    FileSource source_;
    bool manifestRead_ = false;
};

} // namespace engine
