// The sizes that the layout elements of an object report, combined by priority.
#pragma once

namespace engine {

class RectTransform;

struct LayoutUtility {
    static float GetMinSize(const RectTransform& rt, int axis);
    // Never below the minimum size.
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    static float GetMinWidth(const RectTransform& rt) { return GetMinSize(rt, 0); }
    static float GetMinHeight(const RectTransform& rt) { return GetMinSize(rt, 1); }
    static float GetPreferredWidth(const RectTransform& rt) { return GetPreferredSize(rt, 0); }
    static float GetPreferredHeight(const RectTransform& rt) { return GetPreferredSize(rt, 1); }
    // True when an enabled ignorer on the object takes it out of its parent's layout.
    static bool IgnoresLayout(const RectTransform& rt);
};

} // namespace engine
