// The log's capture sink.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

// Nested captures show that the innermost one receives the entries and that its end hands logging
// back to the outer one.
TEST(Log, CaptureCollectsLevelsAndRestoresPreviousSink) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::Log::Warning("first");
        engine::Log::Exception("load", std::runtime_error("bad file"));
        // The exception entry counts here too: one warning plus one exception makes 2.
        EXPECT_EQ(inner.Count(engine::LogLevel::Warning), 2);
        EXPECT_EQ(inner.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(inner.Contains("load: bad file"));
    }
    engine::Log::Info("after");
    ASSERT_EQ(outer.Entries().size(), 1u);
    EXPECT_EQ(outer.Entries()[0].message, "after");
}
