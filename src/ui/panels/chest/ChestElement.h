// A row of the chest panel's chance list: the item, its amount, its name and its chance in percent.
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

class ChestElement : public engine::Component {
public:
    // Template data.
    engine::WeakRef<engine::Image> background;
    engine::WeakRef<engine::Image> iconItem;
    engine::WeakRef<engine::Text> rateText;
    engine::WeakRef<engine::Text> quantityText;
    engine::WeakRef<engine::Text> nameText;

    void InitData(const CountObject& data, int randomRate);
    // The rows are shown, not pressed.
    void OnClick() {}

private:
    std::uint64_t request_ = 0;
};

} // namespace game
