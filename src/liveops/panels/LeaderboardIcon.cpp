// The HUD icon of a running ranking event.
#include "liveops/panels/LeaderboardIcon.h"

#include "core/container/ManagerContainer.h"
#include "data/accessors/offers/DataWrapperEvent.h"
#include "data/records/saved/EventState.h"
#include "engine/scene/GameObject.h"
#include "liveops/events/LeaderboardController.h"

#include <algorithm>

namespace game {

void LeaderboardIcon::Init(const std::string& triggerPoint) {
    if (triggerPoint.empty()) return;
    triggerPoint_ = triggerPoint;
    if (DataWrapperEvent::IsEventCompleted(triggerPoint)) {
        gameObject()->SetActive(false);
        return;
    }
    const bool running = DataWrapperEvent::GetEventState(triggerPoint) != nullptr;
    if (engine::GameObject* body = button.Get()) body->SetActive(running);
    CheckNotiActive();
}

void LeaderboardIcon::CheckNotiActive() {
    auto* board = ManagerContainer::FindManager<LeaderboardController>();
    const LeaderboardController::LeaderBoardInstance* instance =
        board != nullptr ? board->GetLeaderBoardInstance(triggerPoint_) : nullptr;
    if (instance == nullptr) return;
    const EventState* state = DataWrapperEvent::GetEventState(triggerPoint_);
    bool claimable = false;
    for (std::size_t i = 0; state != nullptr && i < instance->mileStones.size() && !claimable; ++i) {
        const bool claimed = std::find(state->rewardsClaimed.begin(), state->rewardsClaimed.end(),
                                       static_cast<int>(i)) != state->rewardsClaimed.end();
        claimable = instance->mileStones[i].score <= state->score && !claimed;
    }
    if (engine::GameObject* dot = noti.Get()) dot->SetActive(claimable);
}

} // namespace game
