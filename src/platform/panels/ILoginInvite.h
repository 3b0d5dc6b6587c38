// The invitation to sign in that the HUD shows: the settings panel's sign-in button puts it out. The
// HUD's notice keeper registers itself while its scene lives; without it there is nothing to put out.
#pragma once

#include "core/utils/SeamSlot.h"

namespace game {

class ILoginInvite {
public:
    virtual ~ILoginInvite() = default;
    // Hides the red dot that invites the player to sign in.
    virtual void OnClickLogin() = 0;

    static SeamSlot<ILoginInvite>& Slot() { return slot_; }

private:
    static constinit inline SeamSlot<ILoginInvite> slot_{};
};

} // namespace game
