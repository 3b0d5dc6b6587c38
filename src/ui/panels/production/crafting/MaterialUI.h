// One requirement row of the crafting panel's detail card: the item, and the count held against the count
// needed, red while short and green once enough is held.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <string>

namespace game {

class MaterialUI : public engine::Component {
public:
    static constexpr const char* SHORT_COLOR = "<color=#DA281D>";
    static constexpr const char* ENOUGH_COLOR = "<color=#2E9C00>";

    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> countText;
    std::string id;

    void Init(const std::string& itemId, int count);
    // Energy opens the shop; any other item points at a source of it and closes the crafting panel.
    virtual void Find();
};

} // namespace game
