// Helps the scroll view on the same object: shrinks it to content shorter than itself (and stops it
// scrolling), and scrolls an element into view.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/RectTransform.h"

namespace engine {
class ScrollRect;
}

namespace game {

class ScrollViewHelper : public engine::Component {
public:
    static constexpr float TIME_LIMIT_SECONDS = 3;
    // How far an edge may stick out before the view scrolls.
    static constexpr float EDGE_TOLERANCE = 0.01f;

    bool horizontal = false;
    bool vertical = false;
    // Seconds to scroll the whole content once.
    float timeToVisible = 0.5f;
    engine::WeakRef<engine::RectTransform> content;
    bool resize = false;

    // Scrolls, frame by frame and for at most three seconds, until `element` (inside the content) lies in
    // the viewport; dragging is off meanwhile. Run it on this component:
    // StartCoroutine(MakeElementVisible(e)).
    engine::Routine MakeElementVisible(engine::WeakRef<engine::RectTransform> element);

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::WeakRef<engine::ScrollRect> scroll;
    int height = 0;
    int originScrollViewHeight = 0;

private:
    engine::Routine MeasureNextFrame();
};

} // namespace game
