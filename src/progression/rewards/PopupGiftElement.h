// One reward row of the reward popups: the item's icon, its translated name and "x" and the quantity.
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

class PopupGiftElement : public engine::Component {
public:
    // Template data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textQuantity;

    // The name ("name_" + id, translated) arrives when its table has loaded; a row filled again meanwhile
    // keeps the later name.
    void Init(const std::string& id, int quantity);

    const std::string& ItemId() const { return id_; }

private:
    std::string id_;
    std::uint64_t request_ = 0;
};

} // namespace game
