// The advertisement counters that follow the player segment: once the segment table is read they are
// given the current segment's settings and loaded. The ad dispatcher registers itself while it lives.
#pragma once

#include "core/utils/SeamSlot.h"
#include "data/records/sheets/AdsSettings.h"

#include <functional>

namespace game {

class SegmentAdsCounters {
public:
    virtual ~SegmentAdsCounters() = default;
    // `segmentSettings` answers the current segment's row when asked (none once the segment is gone).
    virtual void LoadSegmentCounters(std::function<const AdsSettings*()> segmentSettings) = 0;

    static SeamSlot<SegmentAdsCounters>& Slot() { return slot_; }

private:
    // Constant-initialised, so it outlives every object that may withdraw from it at exit.
    static constinit inline SeamSlot<SegmentAdsCounters> slot_{};
};

} // namespace game
