// A spot on the island where orders are delivered (the trade boat's mooring): hidden until the player's
// level and a main quest unlock it, then present with a tick while an offered order can be delivered, or
// away with a countdown to the end of its 6-hour cycle once every order of the batch is done. Tapping the
// present look opens the trade boat, the away look the wait popup. The find arrow looks sources up by id.
#pragma once

#include "core/container/IMessageHandle.h"
#include "core/container/ZelMessageType.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/WeakRef.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class GameObject;
class Text;
} // namespace engine

namespace game {

struct OrderSourceState;

class OrderSourceObject : public engine::Component, public IMessageHandle {
public:
    static constexpr int32_t CYCLE_SECONDS = 21600;
    static constexpr double TICK_RECHECK_SECONDS = 3.5; // real time, after a paid skip
    static constexpr int OFFERED_ORDERS = 4;

    // Scene data.
    engine::WeakRef<engine::GameObject> tickIcon;
    engine::WeakRef<engine::Animator> animator;
    engine::WeakRef<engine::GameObject> sourceObject;         // the present look
    engine::WeakRef<engine::GameObject> sourceInactiveObject; // the away look
    engine::WeakRef<engine::Text> textCountDown;
    std::string id;            // the order source id
    int32_t unlockLevel = 0;   // player level needed
    std::string unlockQuestId; // main quest completed first; empty for none

    bool CanUnlock() const;
    // Done for this cycle: every order of the batch delivered before the cycle's end.
    bool HasComplete() const;
    void CheckTickIcon();
    // The away look's tap: the wait popup, whose paid skip brings the source back.
    void OnClickInactiveSource();
    // What the wait popup runs after a paid skip.
    void OnEndTime();

    // The live saved record of the source; none before its first batch.
    OrderSourceState* orderSourceState() const;

    void Handle(const Message& message) override;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CountDown();
    engine::Routine RecheckTick();
    void StartCountDown();
    void ShowLooks(bool present);
    void PlayAppear();
    void Subscribe(ZelMessageType type, bool& subscribed);
    void Unsubscribe(ZelMessageType type, bool& subscribed);

    engine::RoutineHandle countDown_;
    bool onDataChange_ = false;
    bool onCompleteTradeOrder_ = false;
    bool onLevelUp_ = false;
    bool onCompleteQuest_ = false;
};

} // namespace game
