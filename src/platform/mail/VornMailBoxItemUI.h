// The parts of one mailbox row, as the row's template sets them.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/Text.h"

namespace game {

class VornMailBoxItemUI : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> highlight;
    engine::WeakRef<engine::Text> textTitle;
    engine::WeakRef<engine::Text> textDate;
    // One icon per kind of message: reward, plain, link, input.
    engine::WeakRef<engine::GameObject> iconBox;
    engine::WeakRef<engine::GameObject> iconInfo;
    engine::WeakRef<engine::GameObject> iconLink;
    engine::WeakRef<engine::GameObject> iconInput;
    engine::WeakRef<engine::CanvasGroup> canvasGroup;
};

} // namespace game
