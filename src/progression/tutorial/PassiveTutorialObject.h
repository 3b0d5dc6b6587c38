// The passive hint: a pointer that a panel puts on one of its buttons until the player has used it once.
// Each kind of hint has a number, recorded in the save once its action is done. The hint takes itself away
// when it starts with its number done or during a tutorial, when its number becomes done, and whenever it
// is switched off (its panel closed): a panel that opens again makes a new one while the number is open.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class PassiveTutorialObject : public engine::Component, public IMessageHandle {
public:
    // The hint's number; the panel sets it right after making the hint, before its start runs.
    int id = 0;

    // Gives the hint made from a template its number; logs a template without a hint component.
    static void AssignId(engine::GameObject* hint, int number);

    void Handle(const Message& message) override;
    // The first activation: its number is known by then.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    bool subscribed_ = false;
};

} // namespace game
