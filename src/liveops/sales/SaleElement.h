// One item cell of a sale panel: the item's icon and its amount.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <cstdint>
#include <string>

namespace game {

class SaleElement : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textAmount;

    // Shows the cell with the amount in decimal; the item's icon is loaded into it when it arrives.
    void Show(const std::string& id, int amount);
    void Hide();

    const std::string& ItemId() const { return id_; }

private:
    std::string id_;
    std::uint64_t request_ = 0;
};

} // namespace game
