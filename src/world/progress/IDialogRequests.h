// What the world asks of the island's character dialogs: whether one is showing, and asking for one. The
// dialog controller (progression) fills the slot while it lives.
#pragma once

#include "core/utils/SeamSlot.h"

#include <functional>
#include <string>

namespace game {

class IDialogRequests {
public:
    virtual ~IDialogRequests() = default;

    // A dialog shown or waiting: the workers keep still meanwhile.
    virtual bool IsDialogShowing() const = 0;
    // Shows the dialog and calls `onComplete` when it completes; dropped (and `onComplete` never runs)
    // while another dialog holds the claim.
    virtual void ShowDialog(const std::string& dialogId, std::function<void()> onComplete) = 0;
    // Claims the dialogs for this one and shows it; when it completes the claim is released first, then
    // `onComplete` runs.
    virtual void ShowClaimedDialog(const std::string& dialogId, std::function<void()> onComplete) = 0;

    // The live one; none while its controller does not live.
    static SeamSlot<IDialogRequests>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<IDialogRequests> slot_{};
};

} // namespace game
