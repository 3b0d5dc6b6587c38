// Client-wide tunables that a login reply may raise: batch size, score and play-time delays.
#pragma once

#include <atomic>

namespace Vorn::Utilities {

// Atomics: the background batch senders read them while the main thread applies a login reply.
struct Constants {
    static constexpr int DEFAULT_LOG_BATCH_SIZE = 10;
    static constexpr int DEFAULT_DELAY_TIME_SEND_SCORE = 20;
    static constexpr int DEFAULT_DELAY_SEND_TIME_PLAY = 0;

    // Events per batch.
    static inline std::atomic<int> LogBatchSize{DEFAULT_LOG_BATCH_SIZE};
    // Seconds between score posts.
    static inline std::atomic<int> DelayTimeSendScore{DEFAULT_DELAY_TIME_SEND_SCORE};
    // Seconds between play-time events; 0 is off.
    static inline std::atomic<int> DelaySendTimePlay{DEFAULT_DELAY_SEND_TIME_PLAY};

    // Back to the values of a fresh start (a new run, or a test).
    static void ResetDefaults() {
        LogBatchSize = DEFAULT_LOG_BATCH_SIZE;
        DelayTimeSendScore = DEFAULT_DELAY_TIME_SEND_SCORE;
        DelaySendTimePlay = DEFAULT_DELAY_SEND_TIME_PLAY;
    }
};

} // namespace Vorn::Utilities
