// The privacy notice: a start-up gate that is valid once the player accepted it.
#pragma once

#include "core/frame/IPLayerValidionChecker.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Canvas.h"

namespace game {

class NoticePopup : public engine::Component, public IPLayerValidionChecker {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> popup;
    engine::WeakRef<engine::Canvas> timeManagerCanvas;
    bool isValid = false;

    // Shows the notice; the clock's prompt canvas goes off so it cannot cover it.
    void ShowPopup();
    void OnClickAccept();
    void OnClickPrivacy();
    void OnClickTermService();
    bool IsValid() override { return isValid; }
};

} // namespace game
