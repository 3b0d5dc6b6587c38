// One cell of the storage popup: the item's picture and count, grey (or hidden) while the player's level is
// below the item's unlock level.
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/Text.h"
#include "engine/world2d/Material.h"

#include <string>

namespace game {

class EleInventoryUI : public engine::Component, public IMessageHandle {
public:
    static constexpr int NO_UNLOCK_LEVEL = 999;

    // Scene data.
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> text; // the count
    engine::MaterialPtr grayMat = engine::Material::Grey();
    // Set by Init.
    int unlockLevel = NO_UNLOCK_LEVEL;
    std::string Id;

    // Binds the cell to an item and refreshes everything it shows.
    void Init(const std::string& id);
    void CheckUnlock();
    // The cell's tap: opens the info box beside it.
    void ShowInfo();
    void UpdateQuantity();

    void Handle(const Message& message) override;
    void OnEnable() override { subscription_.Subscribe(); }
    void OnDisable() override { subscription_.Unsubscribe(); }

private:
    BusSubscription subscription_{this, {ZelMessageType::OnMiningResource}};
};

} // namespace game
