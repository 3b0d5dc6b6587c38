// The fitting and the scrolling into view of a scroll view.
#include "core/widgets/ScrollViewHelper.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/world2d/BoxCollider2D.h"

#include <algorithm>

namespace game {

// Fits a scroll view's height to its content and scrolls chosen elements into the viewport. Awake
// finds the scroll rect, and a coroutine begun in Start measures the full height a frame later;
// Update leaves the view alone until that measure is positive. MakeElementVisible compares the two
// heights Update works with, then moves the normalized position frame by frame.
void ScrollViewHelper::Awake() {
    scroll = gameObject()->GetComponent<engine::ScrollRect>();
}

void ScrollViewHelper::Start() {
    StartCoroutine(MeasureNextFrame());
}

engine::Routine ScrollViewHelper::MeasureNextFrame() {
    // The view's own layout settles during the first frame.
    co_await engine::NextFrame{};
    originScrollViewHeight = static_cast<int>(engine::RectTransform::Of(gameObject()).rect().height);
}

void ScrollViewHelper::Update() {
    if (!resize || !vertical || originScrollViewHeight <= 0) return;
    auto* view = scroll.Get();
    auto* box = content.Get();
    if (view == nullptr || box == nullptr) return;
    // The measured height is the ceiling. With 600 measured, content of 450 gives 450 and stops
    // scrolling, while content of 900 gives 600 and keeps it on; content of exactly 600 also
    // counts as full height.
    const int h = std::clamp(static_cast<int>(box->rect().height), 0, originScrollViewHeight);
    if (h != originScrollViewHeight) {
        // Content shorter than the view: it sits at the top and nothing scrolls.
        view->SetVerticalNormalizedPosition(1);
        view->vertical = false;
    } else {
        view->vertical = true;
    }
    // The size and the collider are written only when the fitted height changes, not on every
    // frame.
    if (h == height) return;
    height = h;
    engine::RectTransform::Of(gameObject())
        .SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, static_cast<float>(h));
    if (auto* collider = gameObject()->GetComponent<engine::BoxCollider2D>()) {
        collider->SetSize({collider->size().x, static_cast<float>(h)});
        // Half the height downwards makes the collider reach from the object's origin down by h:
        // 450 gives an offset of -225.
        collider->SetOffset({collider->offset().x, static_cast<float>(-(h / 2))});
    }
}

engine::Routine ScrollViewHelper::MakeElementVisible(engine::WeakRef<engine::RectTransform> element) {
    auto* target = element.Get();
    auto* box = content.Get();
    if (target == nullptr || box == nullptr || !target->gameObject()->IsChildOf(box->gameObject())) {
        engine::Log::Warning("This transform is not a child of content!");
        co_return;
    }
    if (resize) {
        while (originScrollViewHeight == 0 && height != 0)
            co_await engine::NextFrame{};
        // A shrunk view shows all its content: there is nothing to scroll.
        if (height != originScrollViewHeight) co_return;
    }
    auto* view = scroll.Get();
    if (view == nullptr) co_return;
    view->draggingEnabled = false;
    // One budget for both loops of an axis: time spent in the first is missing from the second.
    float timeLeft = TIME_LIMIT_SECONDS;
    // The viewport's corners are read once, but the element's are read anew on each pass because
    // they move with the content.
    const auto viewport = view->viewRect().GetWorldCorners();
    // Corners: lower-left, upper-left, upper-right, lower-right.
    auto corners = [&element] { return element.Get()->GetWorldCorners(); };
    // The step is a share of the whole scroll range: at 0.5 seconds, a 0.02 second frame moves
    // 0.04. The time is a divisor, so it must be above zero.
    auto step = [this] { return static_cast<float>(engine::Time::deltaTime()) / timeToVisible; };
    // Each wait hands the frame back; the element or the view may go meanwhile, which ends the scrolling.
    auto alive = [&] { return element.Get() != nullptr && scroll.Get() != nullptr; };

    // With both flags set, only the horizontal axis is scrolled.
    if (horizontal) {
        // alive() has to come first in the condition, because corners() dereferences the element
        // without a check.
        while (alive() && corners()[0].x < viewport[0].x - EDGE_TOLERANCE && timeLeft > 0) {
            view->SetHorizontalNormalizedPosition(view->horizontalNormalizedPosition() - step());
            timeLeft -= static_cast<float>(engine::Time::deltaTime());
            co_await engine::NextFrame{};
        }
        while (alive() && corners()[2].x > viewport[2].x + EDGE_TOLERANCE && timeLeft > 0) {
            view->SetHorizontalNormalizedPosition(view->horizontalNormalizedPosition() + step());
            timeLeft -= static_cast<float>(engine::Time::deltaTime());
            co_await engine::NextFrame{};
        }
    } else if (vertical) {
        // Vertical position 1 is the top, so an element sticking out above raises the value and
        // one below lowers it.
        while (alive() && corners()[1].y > viewport[1].y + EDGE_TOLERANCE && timeLeft > 0) {
            view->SetVerticalNormalizedPosition(view->verticalNormalizedPosition() + step());
            timeLeft -= static_cast<float>(engine::Time::deltaTime());
            co_await engine::NextFrame{};
        }
        while (alive() && corners()[0].y < viewport[0].y - EDGE_TOLERANCE && timeLeft > 0) {
            view->SetVerticalNormalizedPosition(view->verticalNormalizedPosition() - step());
            timeLeft -= static_cast<float>(engine::Time::deltaTime());
            co_await engine::NextFrame{};
        }
    }
    // Also reached when the time runs out or the element goes, so dragging comes back on. The raw
    // view pointer is used only after the weak reference confirms the view still exists.
    if (scroll.Get() != nullptr) view->draggingEnabled = true;
}

} // namespace game
