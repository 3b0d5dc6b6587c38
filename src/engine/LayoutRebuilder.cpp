// The layout pass: element sizes bottom-up, controllers top-down, horizontal before vertical.
#include "engine/LayoutRebuilder.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/ILayoutElement.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"

#include <vector>

namespace engine {

namespace {
// Lists a parent before its children: A with children B and C, where B holds D, gives A, B, D, C.
// Read forwards this runs top-down, read backwards (C, D, B, A) every child comes before its
// parent. Rebuild relies on both directions.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (const auto& child : go->children()) {
        // Skipping a child leaves out its whole subtree, and so does a missing RectTransform
        // below.
        if (child->IsMarkedForDestroy() || !child->activeInHierarchy()) continue;
        if (child->GetComponent<RectTransform>() == nullptr) continue;
        Collect(child.get(), out);
    }
}

template <class T, class Fn> void ForEach(GameObject* go, Fn fn) {
    // A copy: a layout call that adds or removes components must not disturb the walk.
    const auto components = go->components();
    for (const auto& c : components) {
        if (c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            // Caught per component, so one that throws loses only its own call and the pass goes
            // on.
            try {
                fn(*t);
            } catch (...) {
                Log::Exception("layout of '" + go->name() + "'", std::current_exception());
            }
        }
    }
}

void Control(GameObject* go, bool horizontal) {
    auto run = [horizontal](ILayoutController& c) {
        if (horizontal) {
            c.SetLayoutHorizontal();
        } else {
            c.SetLayoutVertical();
        }
    };
    // Two full walks over the components: those that control their own object go first, whatever
    // their order on it, so the others work from what these have set.
    ForEach<ILayoutController>(go, [&](ILayoutController& c) {
        if (c.ControlsSelf()) run(c);
    });
    ForEach<ILayoutController>(go, [&](ILayoutController& c) {
        if (!c.ControlsSelf()) run(c);
    });
}
} // namespace

void LayoutRebuilder::Rebuild(const RectTransform& root) {
    // A layout call that asks for layout (a scroll view measuring its content) gets the pass in progress.
    static bool running = false;
    if (running || !root.gameObject()->activeInHierarchy()) return;
    running = true;
    // Clears the flag on every way out, an exception included. If it stayed set, every later
    // Rebuild would return at once and layout would stop for good.
    struct Reset {
        ~Reset() { running = false; }
    } reset;
    // The list is gathered once and serves all four walks, so an object added by a layout call
    // waits for the next pass.
    std::vector<GameObject*> order;
    Collect(root.gameObject(), order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ForEach<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    }
    // Widths are written here, before any vertical input is calculated, because a height may
    // depend on the width, as with wrapped text.
    for (GameObject* go : order) Control(go, true);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ForEach<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    }
    for (GameObject* go : order) Control(go, false);
}

// Called from inside a running pass, this changes nothing: Rebuild refuses the nested call and the
// pass in progress carries on.
void LayoutRebuilder::ForceRebuildLayoutImmediate(const RectTransform& rt) {
    if (Canvas* c = rt.canvas()) {
        Rebuild(RectTransform::Of(c->rootCanvas()->gameObject()));
    } else {
        Rebuild(rt);
    }
}

} // namespace engine
