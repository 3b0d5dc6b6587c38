// Remembers the pass panel opened last, so that its milestone buttons can ask it to scroll to the newest
// reward. Scene service of the map scene: one live instance, reached through Instance().
#pragma once

#include "core/container/SceneService.h"
#include "engine/scene/WeakRef.h"

namespace game {

class SideQuestPanel;

class SideQuestController : public SceneService<SideQuestController> {
public:
    engine::WeakRef<SideQuestPanel> panelActive;

    // Starts the scroll of the panel opened last; nothing when it is gone or closed.
    void ScrollToNewest();
};

} // namespace game
