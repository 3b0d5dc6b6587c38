// Sizes its own object to the minimum or preferred size of its content, per axis.
#pragma once

#include "engine/base/Watched.h"
#include "engine/scene/Component.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <cstdint>

namespace engine {

class ContentSizeFitter final : public Component, public ILayoutController, private WatchedOwner {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    // Watched: a change fits the object again at the next pass.
    Watched<FitMode> horizontalFit{this, FitMode::Unconstrained};
    Watched<FitMode> verticalFit{this, FitMode::Unconstrained};

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsSelf() const override { return true; }
    void SetDirty() { ++generation_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWatchedChanged() override;
    void Fit(int axis);
    uint64_t generation_ = 0;
};

} // namespace engine
