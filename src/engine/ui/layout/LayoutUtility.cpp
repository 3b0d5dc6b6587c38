// Combining layout sizes: the highest priority with an opinion wins, ties take the larger value.
#include "engine/ui/layout/LayoutUtility.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiComponents.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {
// Reduces the sizes reported by the enabled layout elements of one object to a single value; the
// three size queries differ in the getter they pass, and the fallback stands when no element has
// an opinion. A LayoutElement with its default priority 1 thus overrides a group's 0, even with a
// smaller size, but a field left at -1 lets the group's value through.
template <class Getter> float Property(const RectTransform& rt, Getter get, float fallback) {
    float value = fallback;
    int best = INT_MIN;
    for (const auto& c : rt.gameObject()->components()) {
        if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        auto* e = ui::As<ILayoutElement>(c.get());
        if (e == nullptr) continue;
        const float v = get(*e);
        // Written as a negation so that NaN is skipped along with negative values.
        if (!(v >= 0)) continue;
        const int priority = e->LayoutPriority();
        if (priority > best) {
            value = v;
            best = priority;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
    return value;
}
} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return Property(
        rt, [axis](const ILayoutElement& e) { return e.GetMinSize(axis); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    const float preferred = Property(
        rt, [axis](const ILayoutElement& e) { return e.GetPreferredSize(axis); }, 0);
    // The two sizes may come from different elements: minimum 50 and preferred 30 give 50.
    return std::max(GetMinSize(rt, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return Property(
        rt, [axis](const ILayoutElement& e) { return e.GetFlexibleSize(axis); }, 0);
}

// One enabled ignorer that says yes is enough, whatever the other components report.
bool LayoutUtility::IgnoresLayout(const RectTransform& rt) {
    for (const auto& c : rt.gameObject()->components()) {
        if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        if (auto* i = ui::As<ILayoutIgnorer>(c.get()); i && i->IgnoresLayout()) return true;
    }
    return false;
}

} // namespace engine
