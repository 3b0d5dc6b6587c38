// The row layout of sprite objects.
#include "core/widgets/SpriteHorizontalLayout.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace game {

// Places the active children of an object at even steps along a row. OnEnable takes the child list
// and requests a layout; Update then compares child and active counts with the remembered ones and
// calls Arrange when they differ, when a request is open or when fullUpdate is set. Arrange clears
// the request.
void SpriteHorizontalLayout::OnEnable() {
    previousActiveChildCount = 0;
    childCount = static_cast<int>(gameObject()->childCount());
    shouldUpdate = true;
    RebuildChildren();
}

void SpriteHorizontalLayout::RebuildChildren() {
    children.clear();
    for (const auto& child : gameObject()->children())
        children.emplace_back(child.get());
}

void SpriteHorizontalLayout::Update() {
    const int count = static_cast<int>(gameObject()->childCount());
    if (count != childCount) {
        shouldUpdate = true;
        childCount = count;
        RebuildChildren();
    }
    currentActiveChildCount = 0;
    for (const auto& child : children) {
        if (const auto* go = child.Get(); go != nullptr && go->activeSelf()) ++currentActiveChildCount;
    }
    if (shouldUpdate) {
        Arrange();
        if (!fullUpdate) previousActiveChildCount = currentActiveChildCount;
        return;
    }
    // Arrange resets this flag, so it does not carry over into the next frame.
    shouldUpdate = previousActiveChildCount != currentActiveChildCount;
    if (!fullUpdate) {
        if (previousActiveChildCount == currentActiveChildCount) return;
        previousActiveChildCount = currentActiveChildCount;
    }
    Arrange();
}

void SpriteHorizontalLayout::Arrange() {
    // The split relies on the enum's numbering: BottomCenter is 7, which gives row 2 and column 1.
    const int a = static_cast<int>(alignment);
    const int row = a / 3;    // 0 top, 1 middle, 2 bottom
    const int column = a % 3; // 0 left, 1 centre, 2 right
    const float y = row == 0 ? size.y / 2 : row == 1 ? 0.0f : -size.y / 2;

    std::vector<engine::GameObject*> active;
    for (const auto& child : children) {
        // Hidden children are dropped before positions are numbered, so they leave no gap in the
        // row.
        if (auto* go = child.Get(); go != nullptr && go->activeSelf()) active.push_back(go);
    }
    if (reverseArrangement) std::reverse(active.begin(), active.end());

    const auto activeCount = static_cast<float>(active.size());
    for (currentIndex = 0; currentIndex < static_cast<int>(active.size()); ++currentIndex) {
        const auto i = static_cast<float>(currentIndex);
        float x = 0;
        if (column == 0) {
            x = -size.x / 2 + spacing * i;
        } else if (column == 1) {
            // Centres the row on x = 0: at spacing 10, three children stand at -10, 0 and 10, four
            // at -15, -5, 5 and 15.
            x = spacing * ((1 - activeCount) / 2 + i);
        } else {
            // The first child stands at the right edge and later ones go leftwards: width 100 and
            // spacing 10 give 50, 40, 30.
            x = size.x / 2 - spacing * i;
        }
        engine::Transform& t = active[static_cast<std::size_t>(currentIndex)]->transform();
        t.localPosition = {x, y, t.position().z};
    }
    shouldUpdate = false;
}

} // namespace game
