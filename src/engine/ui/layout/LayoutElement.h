// Overrides the layout sizes of its object, or takes it out of its parent's layout.
#pragma once

#include "engine/base/Watched.h"
#include "engine/scene/Component.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

// Every field is watched: a change lays out again the groups this object takes part in.
class LayoutElement final : public Component,
                            public ILayoutElement,
                            public ILayoutIgnorer,
                            private WatchedOwner {
public:
    Watched<bool> ignoreLayout{this, false};
    // Negative: no opinion (the other elements of the object decide).
    Watched<float> minWidth{this, -1};
    Watched<float> minHeight{this, -1};
    Watched<float> preferredWidth{this, -1};
    Watched<float> preferredHeight{this, -1};
    Watched<float> flexibleWidth{this, -1};
    Watched<float> flexibleHeight{this, -1};
    Watched<int> layoutPriority{this, 1};

    float GetMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float GetPreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float GetFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoresLayout() const override { return ignoreLayout; }

private:
    void OnWatchedChanged() override;
};

} // namespace engine
