// The layout pass: element sizes bottom-up, controllers top-down, horizontal before vertical.
#include "engine/ui/layout/LayoutRebuilder.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiComponents.h"
#include "engine/ui/layout/ILayoutElement.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Wraps each controller with its roles and tree depth, sorts the wrapped list once and walks it
// four times, backwards to collect sizes and forwards to place. The entry points that end in Run
// differ in the controllers they pass: those given, all registered ones, or those under one root.
// UpdateLayout leaves the choice to the canvas service instead.
struct Item {
    Component* component;
    ILayoutElement* element; // groups report sizes; fitters do not
    ILayoutController* controller;
    int depth;
};

// Catches per call, so one failing component is logged and the others still get their layout.
template <class Fn> void Guarded(Component* c, Fn fn) {
    try {
        fn();
    } catch (...) {
        Log::Exception("layout of '" + c->gameObject()->name() + "'", std::current_exception());
    }
}

void Run(const std::vector<Component*>& controllers) {
    // A layout call that asks for layout (a scroll view measuring its content) gets the pass in progress.
    static bool running = false;
    if (running || controllers.empty()) return;
    running = true;
    // Clears the flag on every way out, exceptions included; if it stayed set, all later passes
    // would return at once.
    struct Reset {
        ~Reset() { running = false; }
    } reset;

    std::vector<Item> items;
    items.reserve(controllers.size());
    for (Component* c : controllers) {
        auto* controller = ui::As<ILayoutController>(c);
        if (controller == nullptr) continue;
        int depth = 0;
        // An object without a parent has depth 0, its grandchild 2.
        for (const GameObject* p = c->gameObject()->parent(); p; p = p->parent())
            ++depth;
        items.push_back({c, ui::As<ILayoutElement>(c), controller, depth});
    }
    // Parents before children; on one object, a fitter before the group, as it sizes what the group fills.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // The sort is stable, so components that tie keep the order they were given in.
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.controller->ControlsSelf() && !b.controller->ControlsSelf();
    });
    // Asked again before each call, since an earlier call in the same pass may disable or destroy
    // a component further along the list.
    auto alive = [](const Item& i) {
        return !i.component->IsDestroyed() && i.component->isActiveAndEnabled();
    };
    // The reverse of the placement order puts the deepest objects first, so a group finds its
    // children's totals ready.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->element && alive(*it))
            Guarded(it->component, [&] { it->element->CalculateLayoutInputHorizontal(); });
    }
    for (Item& i : items) {
        if (alive(i)) Guarded(i.component, [&] { i.controller->SetLayoutHorizontal(); });
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->element && alive(*it))
            Guarded(it->component, [&] { it->element->CalculateLayoutInputVertical(); });
    }
    for (Item& i : items) {
        if (alive(i)) Guarded(i.component, [&] { i.controller->SetLayoutVertical(); });
    }
}

} // namespace

void LayoutRebuilder::RebuildControllers(const std::vector<Component*>& controllers) {
    Run(controllers);
}

void LayoutRebuilder::UpdateLayout(const RectTransform& rt) {
    CanvasUpdateService::Current().UpdateLayoutOf(*rt.gameObject());
}

void LayoutRebuilder::RebuildAll() {
    Run(CanvasUpdateService::Current().LayoutControllers());
}

void LayoutRebuilder::Rebuild(const RectTransform& root) {
    if (!root.gameObject()->activeInHierarchy()) return;
    // A copy, so the filtering below leaves the service's own list untouched.
    auto controllers = CanvasUpdateService::Current().LayoutControllers();
    std::erase_if(controllers, [&](Component* c) { return !c->gameObject()->IsChildOf(root.gameObject()); });
    Run(controllers);
}

// Inside a canvas this covers the whole root canvas tree, because groups above `rt` may decide its
// size.
void LayoutRebuilder::ForceRebuildLayoutImmediate(const RectTransform& rt) {
    if (Canvas* c = rt.canvas()) {
        Rebuild(RectTransform::Of(c->rootCanvas()->gameObject()));
    } else {
        Rebuild(rt);
    }
}

} // namespace engine
