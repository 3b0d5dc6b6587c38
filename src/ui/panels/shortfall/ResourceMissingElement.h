// One row of the missing-items popup: the item, the missing amount, and a find button.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"

#include <functional>
#include <string>

namespace game {

// What buying a missing item does beyond paying: the item is added, counted toward crafting quests, and
// announced (OnStartCrafting [id, amount]).
void AddBoughtItem(const std::string& id, int amount);

class ResourceMissingElement : public engine::Component {
public:
    // Scene data.
    engine::WeakRef<engine::GameObject> btnFind;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> textAmount;
    // Set by Setup.
    std::function<void()> onClickFind;
    std::string id;

    void Setup(const std::string& itemId, int amount, std::function<void()> onFind);
    // Runs the row's callback and closes the crafting panel when it is fully open.
    void OnClickFind();
};

} // namespace game
