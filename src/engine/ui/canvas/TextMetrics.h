// How wide characters and how tall lines are, for laying out interface texts.
// Process-wide: the headless metrics until the window installs its font's, which stay until replaced.
#pragma once

#include <memory>

namespace engine {

// Headless runs measure every character as half its font size wide and every line as 1.15 times the
// font size tall, so layouts are exact and the same on every machine; the window installs the metrics
// of its real font.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual float Advance(char32_t c, float size, bool bold, bool italic) const;
    virtual float LineHeight(float size) const;

    static const TextMetrics& Instance();
    // None restores the headless metrics.
    static void Install(std::shared_ptr<const TextMetrics> metrics);
};

} // namespace engine
