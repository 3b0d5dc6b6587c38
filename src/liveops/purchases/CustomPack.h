// The component that sells one purchase pack from the button on its scene object: a tap buys the pack,
// and a completed purchase grants the pack's goods, records the pack as bought and announces it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class CustomPack : public engine::Component {
public:
    // Frames between the store's completion and the grant.
    static constexpr int GRANT_DELAY_FRAMES = 3;

    // Scene data.
    std::string packName;
    bool autoSetupPack = false;

    // Run time: raised with the pack name once a purchase has been granted.
    std::vector<std::function<void(const std::string&)>> onPurchaseCompleted;

    // Binds the button of this scene object to the pack; binding again replaces the pack and keeps one
    // registration on the button.
    void SetupPack(const std::string& name);
    // The tap: the purchase of the bound pack. There is no store service on this platform, so the purchase
    // completes as the offline store answers, on a later frame.
    void PurchaseProduct();
    // The store reported the purchase completed: the grant follows GRANT_DELAY_FRAMES frames later.
    void OnCompletePurchase();
    // The grant itself: goods, the bought record, the first purchase's time, the announcement, the save.
    // Nothing (logged) for a pack the catalogue does not hold.
    void GrantPurchase();

    void OnEnable() override;

private:
    engine::Routine CompletePurchase();
    bool bound_ = false;
};

} // namespace game
