// The throttle of layout groups.
#include "core/widgets/LayoutGroupHelper.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace game {

// Enables layout components briefly on request. An entry's helper finds the list's helper above it
// and sets isDirty; the next Update switches the layout on, and the Update after that switches it
// off. Start finds both components first, and deactivates the object if it has no layout group.
void LayoutGroupHelper::Start() {
    layoutGroup = gameObject()->GetComponent<engine::LayoutGroup>();
    fitter = gameObject()->GetComponent<engine::ContentSizeFitter>();
    if (layoutGroup.Get() == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    // The first frame lays the list out as the scene built it.
    StartCoroutine(SwitchOffNextFrame());
}

engine::Routine LayoutGroupHelper::SwitchOffNextFrame() {
    co_await engine::NextFrame{};
    SwitchLayout(false);
}

void LayoutGroupHelper::Update() {
    if (shouldDeactivate) {
        shouldDeactivate = false;
        SwitchLayout(false);
    }
    // Tested after the switch-off, so a change flagged while the layout is on turns it off and
    // straight on again, which gives it another frame.
    if (isDirty) {
        isDirty = false;
        SwitchLayout(true);
        shouldDeactivate = true;
    }
}

void LayoutGroupHelper::SwitchLayout(bool on) {
    if (auto* f = fitter.Get()) f->SetEnabled(on);
    if (auto* group = layoutGroup.Get()) group->SetEnabled(on);
}

void LayoutGroupElementHelper::MarkParentDirty() {
    engine::GameObject* parent = gameObject()->parent();
    if (parent == nullptr) return;
    if (auto* helper = parent->GetComponentInParent<LayoutGroupHelper>(true)) helper->SetDirty();
}

} // namespace game
