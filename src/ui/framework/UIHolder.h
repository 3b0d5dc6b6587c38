// The popup layer of a map scene: parents every popup instance, owns the two layers on which reward icons
// fly, and fades the whole layer in and out.
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "ui/framework/PopupHooks.h"

#include <vector>

namespace game {

class UIHolder : public SceneService<UIHolder> {
public:
    static constexpr double FADE_SECONDS = 0.25;

    // Scene data, in order.
    engine::WeakRef<engine::GameObject> itemPropCanvasOverlay; // icons launched with the overlay flag
    engine::WeakRef<engine::GameObject> itemPropCanvasMain;    // icons launched without it
    engine::WeakRef<engine::CanvasGroup> canvasGroup;          // the alpha of the whole layer
    std::vector<PopupTemplate> popups;                         // every popup template of the scene
    std::vector<PopupTemplate> preloadPopups;                  // created, hidden, before the first frame

    // Whether the layer is switched on; while it is off no reward icon is launched. Writing it directly
    // changes no alpha.
    bool IsUIActive() const { return isUIActive_; }
    void SetIsUIActive(bool active) { isUIActive_ = active; }
    // Switches the layer at once and fades its alpha to match (linear, over FADE_SECONDS).
    void SetUIActive(bool active);

    // The back button (the phone's back key, Escape on the desktop): the topmost open popup that has a
    // close button is closed as its close button would close it. False, doing nothing, when no open popup
    // can be closed that way; the back button then does nothing.
    bool CloseTopPopup();
    void Update() override;

protected:
    void OnRegistration() override;

private:
    bool isUIActive_ = true;
};

} // namespace game
