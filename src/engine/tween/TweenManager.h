// The engine service that advances every tween once a frame, after routines resume.
// Per-engine service: created on first use, destroyed with the engine.
#pragma once

#include "engine/scene/EngineService.h"
#include "engine/tween/TweenState.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class TweenManager final : public EngineService {
public:
    static constexpr TeardownStage kTeardownStage = TeardownStage::World;

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Takes a new tween; it advances from the next frame on, with that frame's whole time step.
    void Add(std::shared_ptr<TweenState> state);

    // Stops every tween of `target` (only those driving `property`, when given); the count stopped.
    int Kill(const TweenTarget& target, TweenEnd end, std::string_view property = {});
    int KillAll(TweenEnd end);
    bool IsTweening(const TweenTarget& target, std::string_view property = {}) const;
    // Tweens (sequences count as one) that have not ended.
    int ActiveCount() const;

    // One frame's advance; the engine calls it at FramePhase::AfterRoutines.
    void Advance();

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    HookId hook_ = 0;
};

} // namespace engine
