// Lays the active child sprite objects out in a row, left, centred or right aligned, at a fixed spacing; the
// row is laid out again when children come, go, show or hide.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

#include <vector>

namespace game {

class SpriteHorizontalLayout : public engine::Component {
public:
    enum class Alignment {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8
    };

    float spacing = 0;
    // Width and height of the row's box; the Left and Right alignments start at its edges.
    engine::Vector2 size{};
    Alignment alignment = Alignment::TopLeft;
    // Last child first.
    bool reverseArrangement = false;
    // Lays out every frame, so children moved by anything else are put back at once.
    bool fullUpdate = false;

    void OnEnable() override;
    void Update() override;

    std::vector<engine::WeakRef<engine::GameObject>> children;
    int previousActiveChildCount = 0;
    int currentActiveChildCount = 0;
    int currentIndex = 0;
    int childCount = 0;
    bool shouldUpdate = false;

private:
    void RebuildChildren();
    void Arrange();
};

} // namespace game
