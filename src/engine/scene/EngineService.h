// What an engine service needs of the kernel: its base class, the frame phases it hooks into and the ids of
// its hooks. A service header includes this and leaves Engine.h to its source file.
#pragma once

#include <cstdint>

namespace engine {

// Fixed points of a frame where engine services (input, tweens, animation...) hook in.
enum class FramePhase {
    BeginFrame,    // after time advanced, before input
    Input,         // touches are delivered
    AfterDispatch, // after main-thread work posted by other threads ran
    AfterUpdate,   // after every Update
    AfterRoutines, // after routines resumed: tweens advance here
    AfterInvocations,
    AfterLateUpdate,
    EndFrame, // after destruction and scene operations
};

// Names a hook added with Engine::AddHook, for Engine::RemoveHook.
using HookId = uint64_t;

// Per-engine facility created on first use and destroyed with the engine (reverse creation order).
class EngineService {
public:
    virtual ~EngineService() = default;
};

} // namespace engine
