// Runs automatic layout over a tree of interface objects.
#pragma once

namespace engine {

class RectTransform;

struct LayoutRebuilder {
    // Sizes are gathered children first, placements written parents first; the whole tree's widths are
    // settled before any height is computed.
    static void Rebuild(const RectTransform& root);
    // Lays out the tree of `rt`'s root canvas (or of `rt` itself outside a canvas) now.
    static void ForceRebuildLayoutImmediate(const RectTransform& rt);
};

} // namespace engine
