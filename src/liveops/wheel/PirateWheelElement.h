// One sector of the pirate wheel: the prize's icon and its amount.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class PirateWheelElement : public engine::Component {
public:
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textReward;

    // "x" + quantity at once; the icon when its picture arrives (a later Init keeps its own picture).
    void Init(const std::string& id, int quantity);

private:
    std::uint64_t request_ = 0;
};

} // namespace game
