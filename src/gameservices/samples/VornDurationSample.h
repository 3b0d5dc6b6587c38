// A sample scene component that drives the task timer from the keyboard: S starts, C reads, E ends.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

class VornDurationSample : public engine::Component {
public:
    std::string currentLevel = "1";
    std::vector<std::string> taskNames = {"quest_1", "quest_2", "quest_3"};
    // Counts key presses; the sample always uses the first task name.
    std::int32_t taskIndex = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One information line with the new pause state.
    void OnApplicationPause(bool pauseStatus);

private:
    engine::Routine WaitForLogin();
    std::uint64_t pauseSubscription_ = 0;
};

} // namespace Vorn
