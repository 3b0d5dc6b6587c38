// Sizes its own object to the minimum or preferred size of its content, per axis.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <cstdint>

namespace engine {

class ContentSizeFitter final : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsSelf() const override { return true; }
    void SetDirty() { ++generation_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
    uint64_t generation_ = 0;
};

} // namespace engine
