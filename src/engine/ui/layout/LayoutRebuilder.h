// Runs automatic layout over a tree of interface objects.
#pragma once

#include <vector>

namespace engine {

class Component;
class RectTransform;

struct LayoutRebuilder {
    // Sizes are gathered children first, placements written parents first; the whole tree's widths are
    // settled before any height is computed.
    // Only enabled layout groups and fitters take part: the pass visits them, not every object.
    static void Rebuild(const RectTransform& root);
    // Every enabled layout group and fitter of the engine.
    static void RebuildAll();
    // Lays out the tree of `rt`'s root canvas (or of `rt` itself outside a canvas) now.
    static void ForceRebuildLayoutImmediate(const RectTransform& rt);
    // The layout pass over the given controllers (the canvas pass hands it the marked branches).
    static void RebuildControllers(const std::vector<Component*>& controllers);
    // Lays out now what is marked in the branch of `rt` (nothing when nothing there changed).
    static void UpdateLayout(const RectTransform& rt);
};

} // namespace engine
