// A stored object's card on the build menu's storage page: a tap puts one of them back on the island.
#pragma once

#include "engine/scene/WeakRef.h"
#include "ui/panels/buildmenu/BuildMenuCard.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class StorageElement : public BuildMenuCard {
public:
    // Scene data.
    engine::WeakRef<engine::Text> textName;
    engine::WeakRef<engine::Text> textQuantity;
    engine::WeakRef<engine::Image> icon;

    std::string id;

    // Hidden for a quantity of 0 or less.
    void InitData(const std::string& objectId, int quantity);
    void OnClick();
};

} // namespace game
