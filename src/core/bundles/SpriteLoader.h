// Loads one picture by address at its first frame and shows it, tinted, on its own object's picture.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class SpriteLoader : public engine::Component {
public:
    // Scene data: the picture's address.
    std::string sprite;
    engine::Color color = engine::Color::white();

    void Start() override;
};

} // namespace game
