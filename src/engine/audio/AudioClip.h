// A sound clip: its address and its length; the window keeps the samples, the headless run needs only this.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    std::string address; // "Audio/click.wav"
    double length = 0;   // seconds

    // The length of a RIFF/WAVE file from its header; none when the bytes are not a readable WAVE file.
    static std::optional<double> WavLength(std::string_view bytes);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
