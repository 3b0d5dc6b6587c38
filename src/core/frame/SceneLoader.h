// The changes of scene the kernel and the platform services ask for (the splash after start-up, the island
// after "Play", "Reset" after a long absence). The scene controller registers itself while it lives.
#pragma once

#include "core/utils/SeamSlot.h"

#include <string>

namespace game {

class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // The flags say whether the current and the next scene come from bundles.
    virtual void LoadScene(const std::string& sceneName, bool isCurrentAddressable,
                           bool isNextAddressable) = 0;
    // Loads the bundle scene as the only one (survivors excepted).
    virtual void LoadSceneInstantly(const std::string& sceneName) = 0;

    static SeamSlot<SceneLoader>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<SceneLoader> slot_{};
};

} // namespace game
