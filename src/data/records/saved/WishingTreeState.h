// The wishing tree of the player: tutorial shown, start moment, ad watched.
#pragma once

#include "engine/serial/RecordFields.h"

namespace game {

struct WishingTreeState {
    bool hasShowTut = false;
    int initTimeStamp = 0;
    bool hasWatchAds = false;

    bool operator==(const WishingTreeState&) const = default;
    ENGINE_FIELDS(WishingTreeState, hasShowTut, initTimeStamp, hasWatchAds)
};

} // namespace game
