// The daily-quest manager: one of the persistent managers of the container; it waits for the game clock
// and listens to its new-day event.
#pragma once

#include "core/container/GameManager.h"
#include "core/container/IMessageHandle.h"
#include "engine/scene/Routine.h"

#include <memory>

namespace game {

class DailyQuestController : public GameManager, public IMessageHandle {
public:
    // Returns at once; the rest waits for the clock on the container's surviving holder.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(DailyQuestController); }
    void Handle(const Message& message) override;

    // The clock has been set and the new-day listener added.
    bool hasClock() const { return hasClock_; }
    // New days heard this run.
    int newDays() const { return newDays_; }

private:
    static engine::Routine WaitForClock(std::weak_ptr<char> alive, DailyQuestController* self);
    void OnNewDay();

    bool hasClock_ = false;
    int newDays_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace game
