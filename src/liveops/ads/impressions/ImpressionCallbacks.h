// The callbacks the impression trackers ask for the player's facts when they log an impression; an absent
// one gives "".
#pragma once

#include <functional>
#include <string>

namespace game {

using ImpressionFact = std::function<std::string()>;

} // namespace game
