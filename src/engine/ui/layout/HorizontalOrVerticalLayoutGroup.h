// A row or column of children: spacing, and per axis whether the group sizes, expands and scales them.
#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    Watched<float> spacing{this, 0};
    Watched<bool> childForceExpandWidth{this, true};
    Watched<bool> childForceExpandHeight{this, true};
    Watched<bool> childControlWidth{this, true};
    Watched<bool> childControlHeight{this, true};
    Watched<bool> childScaleWidth{this, false};
    Watched<bool> childScaleHeight{this, false};
    Watched<bool> reverseArrangement{this, false};

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

} // namespace engine
