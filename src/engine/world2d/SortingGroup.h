// Draws everything under its object as one piece at its own sorting layer and order.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace engine {

class SortingGroup : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

} // namespace engine
