// The HUD's sale icon: shown while any timed sale runs, with how many run and a countdown to the nearest
// end; a tap opens the sale collection popup. A component of the HUD's icon holder.
#pragma once

#include "core/container/IMessageHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/canvas/Text.h"

namespace game {

class SaleCollectionController : public engine::Component, public IMessageHandle {
public:
    static constexpr float POLL_SECONDS = 0.3f;

    // Scene data.
    engine::WeakRef<engine::GameObject> icon;
    engine::WeakRef<engine::Text> textCountDown;
    engine::WeakRef<engine::Text> textCount;

    // The position, among the running sales, of the one the countdown follows.
    int targetIndex = 0;

    void CheckIconActive();
    void OnClick();

    void Start() override;
    void Handle(const Message& message) override;
    void OnDestroy() override;

private:
    engine::Routine FirstFrame();
    engine::Routine CountDown(int timeLeft);
    void RestartCountDown(int timeLeft);

    engine::RoutineHandle countdown_;
    bool subscribed_ = false;
};

} // namespace game
