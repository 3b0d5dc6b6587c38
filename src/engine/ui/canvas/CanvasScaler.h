// Scales a root canvas to the screen: a constant factor, or a reference resolution matched by width or
// height.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1; // constant pixel size
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height; in between the two ratios blend logarithmically.
    float matchWidthOrHeight = 0;
    // With a reference resolution: the scale never grows past the one at which the whole reference
    // rectangle is on the screen, so a layout made for the reference is never cut off, whatever the match.
    bool keepReferenceWhole = false;

    // The canvas scale for a screen of `screenSize` pixels; 1 for settings that give no usable scale.
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    mutable bool warned_ = false; // a broken setting is reported once, not every frame
};

} // namespace engine
