// A tutorial step that waits on the bus: each matching message of `listenerType` hides its content and
// shows it again `delay` seconds later; a tap on its button completes the step on the next frame.
#pragma once

#include "engine/scene/WeakRef.h"
#include "progression/tutorial/TutorialElement.h"

#include <string>

namespace game {

class EventTutorialElement : public TutorialElement, public IMessageHandle {
public:
    // Scene data, in order.
    engine::WeakRef<engine::GameObject> content; // optional
    ZelMessageType listenerType = ZelMessageType::None;
    float delay = 0;            // real seconds
    std::string eventParameter; // the id a message must carry; "" takes every message

    // Bound to the step's button.
    void OnClickChangeState();

    void Handle(const Message& message) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { listener_.Unsubscribe(); }

private:
    StepListener listener_;
};

} // namespace game
