// A bridge at a zone's border: the map object whose saved state says whether its zone is open. It joins
// the island's registry when it starts; its panel, looks and unlocking come with the zones' own step.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

class Bridge : public engine::Component {
public:
    // "br_<island>_<zone>".
    std::string id;

    void Start() override;
};

} // namespace game
