// The cloud copy of the save and the report of saved data that does not load. The cloud-services facade
// registers itself while it lives; before it exists nothing is posted or reported.
#pragma once

#include "core/utils/SeamSlot.h"

#include <string>

namespace game {

class CloudSave {
public:
    virtual ~CloudSave() = default;
    // Posts the current island (or every island) for the signed-in user.
    virtual void PostData(bool pushAllMap) = 0;
    virtual void ReportSaveError(const std::string& error) = 0;

    static SeamSlot<CloudSave>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<CloudSave> slot_{};
};

} // namespace game
