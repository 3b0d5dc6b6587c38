// Marks the shapes under its object as one moving body. Contact (trigger) notices are reported only for
// pairs in which at least one shape belongs to a body, so fixed scenery never tests against itself.
// Nothing is simulated: bodies move with their transforms.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
