// What an engine service needs of the kernel: its base class and teardown stage, the frame phases it hooks
// into and the ids of its hooks. A service header includes this and leaves Engine.h to its source file.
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

// The order in which an engine's services go when it ends: stage by stage as listed, and within a stage the
// one created last first. A destructor may use the services of later stages and those of its own stage
// created before it, never those of earlier stages. The order is stated here rather than left to the
// order of first use, which changes with whatever a run happened to touch first.
enum class TeardownStage {
    // First: the event system's destructor clears the touch claim it set on the input service, and no
    // other service's destructor reads the interface.
    Interface,
    // The 2D world, tweens, animation, audio and the stand-ins for outside services: each drops its hooks
    // and its own caches and uses no other service to do it.
    World,
    // Files and the network: the HTTP client joins its worker, the preferences are written one last time.
    // They sit below the world and the stand-ins, which may save or send through them while they go.
    Io,
    // Last: every layer above may read it, and its destructor needs nothing.
    Input,
};

// Per-engine facility created on first use and destroyed with the engine, at the stage its class states
// with a `static constexpr TeardownStage kTeardownStage`.
class EngineService {
public:
    virtual ~EngineService() = default;
};

} // namespace engine
