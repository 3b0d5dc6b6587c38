// The ranking-event manager: at start-up (and again after a cloud copy replaced the saved state) it listens
// for level-ups and takes up the running events of the saved state.
#pragma once

#include "core/container/GameManager.h"
#include "core/container/IMessageHandle.h"
#include "data/save/ReplacedRecordListener.h"

#include <string>
#include <vector>

namespace game {

// While its container lives it is the saved data's listener for a replaced record.
class LeaderboardController : public GameManager, public IMessageHandle, public ReplacedRecordListener {
public:
    ~LeaderboardController() override;

    // A second call first lets go of what the first one set up. With the remote switch off and no running
    // event saved, the manager stays idle until the next call.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(LeaderboardController); }
    // Level-ups: the trigger point of the new level is asked for with the ranking-event service.
    void Handle(const Message& message) override;
    // Starts over on the new record.
    void OnRecordReplaced() override { Initialize(); }

    // Whether the manager listens to level-ups now.
    bool IsListening() const { return listening_; }
    // The trigger points of the saved running events taken up at the last start, in saved order; the event
    // service restarts their completion check and server data.
    const std::vector<std::string>& RunningTriggerPoints() const { return runningTriggerPoints_; }

private:
    void StopListening();

    bool listening_ = false;
    std::vector<std::string> runningTriggerPoints_;
};

} // namespace game
