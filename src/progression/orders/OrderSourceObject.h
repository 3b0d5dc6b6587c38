// A spot on the island where orders are delivered (the trade boat's mooring): its id and what it needs to
// unlock. The find arrow looks sources up by id; their orders, looks and taps come with the trade boat's
// own step.
#pragma once

#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace game {

class OrderSourceObject : public engine::Component {
public:
    // Scene data.
    std::string id;            // the order source id
    int32_t unlockLevel = 0;   // player level needed
    std::string unlockQuestId; // main quest completed first; empty for none
};

} // namespace game
