// The save chooser as the cloud restore reaches it: its waiting state while the cloud islands load, the
// comparison once they have, and the end of a restore that failed. The chooser popup, made with its island
// scene, registers itself while it lives; without one a restore has nowhere to go (logged).
#pragma once

#include "core/utils/SeamSlot.h"
#include "data/records/saved/GameData.h"

#include <memory>

namespace game {

class ISaveChooser {
public:
    virtual ~ISaveChooser() = default;
    virtual void Wait() = 0;
    virtual void Show(std::shared_ptr<GameData> gameData) = 0;
    // Closes without a choice: no save changes.
    virtual void OnClickClose() = 0;

    static SeamSlot<ISaveChooser>& Slot() { return slot_; }

private:
    static constinit inline SeamSlot<ISaveChooser> slot_{};
};

} // namespace game
