// The bubble the seed picker shows over a seed element: the crop's name and its growing time.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class PlantDetail : public engine::Component {
public:
    engine::WeakRef<engine::Text> textPlant;
    engine::WeakRef<engine::Text> textTime;

    // Fills the bubble for the crop and shows it.
    void Show(const std::string& plantId);
};

} // namespace game
