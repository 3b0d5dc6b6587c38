// The delayed saver: writes what is dirty at most once every 5 seconds of game time, and at once when the
// application is paused.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <functional>
#include <limits>

namespace game {

class DataControllerDelaySaver : public engine::Component {
public:
    // Gets the flag that forces the write; answers whether something was written.
    using SaveAction = std::function<bool(bool force)>;
    // Runs before the forced write of a pause (the cloud copy of the state being left).
    using PauseAction = std::function<void()>;

    void Init(SaveAction onLateUpdate, PauseAction onPause = {});

    // After every other component's late update.
    int ExecutionOrder() const override { return std::numeric_limits<int>::max(); }
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Seconds of scaled game time at the last write.
    double LocalDataTimeStamp = 0;

private:
    void OnApplicationPause(bool paused);

    SaveAction onLateUpdate_;
    PauseAction onPause_;
    engine::Event<bool>::Token pauseToken_ = 0;
};

} // namespace game
