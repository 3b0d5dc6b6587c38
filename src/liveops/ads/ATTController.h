// The tracking-permission step: a placeholder that asks the player nothing and only says it has woken.
#pragma once

#include "core/container/SceneService.h"

namespace game {

// Scene service.
class ATTController : public SceneService<ATTController> {
public:
    bool HasInit() const { return hasInit_; }

protected:
    // No tracking permission is requested, on any platform.
    void OnRegistration() override { hasInit_ = true; }

private:
    bool hasInit_ = false;
};

} // namespace game
