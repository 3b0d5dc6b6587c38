// The daily-quest manager's start-up: it uses the clock only once the clock has been set.
#include "progression/DailyQuestController.h"

#include "core/clock/TimeManager.h"
#include "core/container/ManagerExtension.h"

namespace game {

void DailyQuestController::Initialize() {
    ManagerExtension::StartCoroutine(this, WaitForClock(alive_, this), false);
}

// `alive` expires with the manager: the routine and the listener then end without touching it.
engine::Routine DailyQuestController::WaitForClock(std::weak_ptr<char> alive, DailyQuestController* self) {
    while (!TimeManager::HasInit())
        co_await engine::WaitSecondsRealtime{0.1};
    if (alive.expired()) co_return;
    self->hasClock_ = true;
    TimeManager::SubscribeNewDayEvent(
        [alive, self] {
            if (!alive.expired()) self->OnNewDay();
        },
        alive);
}

// The day's draw of quests belongs to the daily quests themselves; here the day is only counted.
void DailyQuestController::OnNewDay() {
    ++newDays_;
}

void DailyQuestController::Handle(const Message&) {}

} // namespace game
