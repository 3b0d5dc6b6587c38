// An interface picture showing a whole texture by address (video frames, downloaded creatives).
#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/canvas/Graphic.h"

#include <string>

namespace engine {

class RawImage final : public Graphic {
public:
    std::string texture; // address or file path; empty shows the colour only
    Rect uvRect{0, 0, 1, 1};
};

} // namespace engine
