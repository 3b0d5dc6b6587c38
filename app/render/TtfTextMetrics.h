// Text measures from the real font, so interface layouts in the window match what is drawn.
#pragma once

#include "engine/ui/canvas/TextMetrics.h"

#include <map>
#include <tuple>

namespace game {

class FontLibrary;

class TtfTextMetrics final : public engine::TextMetrics {
public:
    // `fonts` must outlive the metrics (uninstall them first: engine::TextMetrics::Install(nullptr)).
    explicit TtfTextMetrics(FontLibrary& fonts)
        : fonts_(fonts) {}

    // Characters the font lacks, and every character when no font opens, measure as the headless ones.
    float Advance(char32_t c, float size, bool bold, bool italic) const override;
    float LineHeight(float size) const override;

private:
    FontLibrary& fonts_;
    mutable std::map<std::tuple<char32_t, int, bool, bool>, float> advances_;
};

} // namespace game
