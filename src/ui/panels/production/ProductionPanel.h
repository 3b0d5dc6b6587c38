// What the crafting, salvage, cooking and eating panels share: the building they serve, the opening that
// a close request cannot interrupt, and closing themselves when the player levels up.
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "ui/framework/BasePopup.h"

#include <string>

namespace game {

// Offers: the panel's seam interfaces, as for BasePopup.
template <class T, class... Offers>
class ProductionPanel : public BasePopup<T, Offers...>, public IMessageHandle {
public:
    // Scene data: the frame that scales in and out.
    engine::WeakRef<engine::GameObject> popup;
    // The building the panel was opened on.
    std::string idBuilding;

    // Ignored until the opening tween has finished.
    void Close() {
        if (!PopupBehaviour::IsFullyOpen(popup.Get())) return;
        this->CloseWith(popup.Get());
    }
    bool IsOpen() const { return this->gameObject()->activeSelf(); }

    void Handle(const Message& message) override {
        if (message.type == ZelMessageType::OnLevelUp) Close();
    }
    void OnEnable() override { subscription_.Subscribe(); }
    void OnDisable() override { subscription_.Unsubscribe(); }

protected:
    void Open(const std::string& building) {
        idBuilding = building;
        this->OpenWith(popup.Get());
    }

private:
    BusSubscription subscription_{this, {ZelMessageType::OnLevelUp}};
};

} // namespace game
