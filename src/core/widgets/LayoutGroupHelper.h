// Keeps the layout group (and content-size fitter) on the same object switched off except for the one frame
// after a change, so a long list is not laid out again every frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class ContentSizeFitter;
class LayoutGroup;
} // namespace engine

namespace game {

class LayoutGroupHelper : public engine::Component {
public:
    // The group lays out once in the next frame, then is off again.
    void SetDirty() { isDirty = true; }

    void Start() override;
    void Update() override;

    engine::WeakRef<engine::LayoutGroup> layoutGroup;
    engine::WeakRef<engine::ContentSizeFitter> fitter;
    bool shouldDeactivate = true;
    bool isDirty = false;

private:
    void SwitchLayout(bool on);
    engine::Routine SwitchOffNextFrame();
};

// Placed on the entries of a list: showing or hiding an entry marks the list's LayoutGroupHelper dirty.
class LayoutGroupElementHelper : public engine::Component {
public:
    void OnEnable() override { MarkParentDirty(); }
    void OnDisable() override { MarkParentDirty(); }

private:
    void MarkParentDirty();
};

} // namespace game
