// Canvas scale factors: constant, or a reference resolution matched by width, height, expand or shrink.
#include "engine/ui/canvas/CanvasScaler.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    float scale = 1;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        scale = scaleFactor;
    } else if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0)) {
        scale = 0;
    } else {
        const float rx = screen.x / referenceResolution.x;
        const float ry = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending the logarithms keeps the blend symmetric: halfway between 2x and 0.5x is 1x.
            const float t = ui::Clamp01(matchWidthOrHeight);
            scale = std::pow(2.0f, ui::Lerp(std::log2(rx), std::log2(ry), t));
            break;
        }
        case ScreenMatchMode::Expand:
            scale = std::min(rx, ry);
            break;
        case ScreenMatchMode::Shrink:
            scale = std::max(rx, ry);
            break;
        }
        if (keepReferenceWhole) scale = std::min({scale, rx, ry});
    }
    if (!(scale > 0) || !std::isfinite(scale)) {
        if (!warned_) {
            warned_ = true;
            Log::Error("CanvasScaler on '" + (gameObject() ? gameObject()->name() : std::string()) +
                       "': no usable scale factor, using 1");
        }
        return 1;
    }
    return scale;
}

} // namespace engine
