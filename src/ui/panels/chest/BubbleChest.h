// A reward bubble floating around the chest in the chest panel: the item's icon and amount.
#pragma once

#include "data/records/saved/CountObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class BubbleChest : public engine::Component {
public:
    // Template data.
    engine::WeakRef<engine::Image> bubbleIcon;
    engine::WeakRef<engine::Text> quantityText;

    void InitData(const CountObject& data);

private:
    std::uint64_t request_ = 0;
};

} // namespace game
