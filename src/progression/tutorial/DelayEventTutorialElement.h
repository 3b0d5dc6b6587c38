// A tutorial step finished by a matching message of `listenerType`: the step is logged (and at the last
// step recorded) on the next frame, and `delay` seconds after the message it advances, then announces.
#pragma once

#include "progression/tutorial/TutorialElement.h"

#include <string>

namespace game {

class DelayEventTutorialElement : public TutorialElement, public IMessageHandle {
public:
    // Scene data, in order.
    ZelMessageType listenerType = ZelMessageType::None;
    float delay = 0;            // real seconds
    std::string eventParameter; // the id a message must carry; "" takes every message

    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { listener_.Unsubscribe(); }

private:
    StepListener listener_;
};

} // namespace game
