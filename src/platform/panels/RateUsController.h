// The rating prompt: a completed quest listed in the remote "rate_configs" record opens the rating popup
// through the settings panel, until the player rated or chose feedback. Placed in the island scene.
#pragma once

#include "core/container/BusSubscription.h"
#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace game {

class RateUsController : public engine::Component, public IMessageHandle {
public:
    // The quest ids that prompt; read from remote configuration at each activation.
    std::vector<std::string> data;

    void OnEnable() override;
    void OnDisable() override;
    // Once per listed id equal to the completed quest.
    void Handle(const Message& message) override;

private:
    BusSubscription subscription_{this, {ZelMessageType::OnCompleteQuest}};
};

} // namespace game
