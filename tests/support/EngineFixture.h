// A fresh engine per test, stepped by hand; the wall clock is fixed so nothing reads real time.
#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WallClock.h"

#include <gtest/gtest.h>

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() { engine::WallClock::UseFixed(1767225600.0); } // 2026-01-01T00:00:00Z
    ~EngineFixture() override { engine::WallClock::UseSystem(); }

    engine::Engine engine;
    engine::LogCapture log;

    void Frames(int n = 1) { engine.RunFrames(n); }
};

} // namespace testsupport
