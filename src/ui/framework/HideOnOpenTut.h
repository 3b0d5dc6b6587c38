// Hides its object when a tutorial opens; listens only while the object is active.
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"

namespace game {

class HideOnOpenTut : public engine::Component, public IMessageHandle {
public:
    void Handle(const Message& message) override;
    void OnEnable() override { subscription_.Subscribe(); }
    void OnDisable() override { subscription_.Unsubscribe(); }

private:
    BusSubscription subscription_{this, {ZelMessageType::OnOpenTutorial}};
};

} // namespace game
