// The first-in-first-out queue under many producers and consumers.
#include "engine/base/ConcurrentQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Puts the queue under several threads at once and checks that nothing is lost, repeated or
// reordered, then tests ranges and batches. Items carry their producer and running number, so the
// order can be checked after all threads have been joined.
TEST(ConcurrentQueue, EveryItemArrivesOnceAndEachProducersOrderHolds) {
    ConcurrentQueue<std::pair<int, int>> queue;
    constexpr int producers = 4;
    constexpr int consumers = 4;
    constexpr int perProducer = 2000;
    std::atomic<int> taken{0};
    // Sized before the threads start, and each consumer writes only to its own list, so the lists
    // need no lock.
    std::vector<std::vector<std::pair<int, int>>> got(consumers);
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i)
                queue.Push({p, i});
        });
    }
    for (int c = 0; c < consumers; ++c) {
        threads.emplace_back([&, c] {
            while (taken.load() < producers * perProducer) {
                // The wait is limited so that a consumer facing an empty queue looks at the count
                // again; an endless wait could hang once the others have taken the last item.
                if (auto item = queue.PopWait(10ms)) {
                    got[c].push_back(*item);
                    ++taken;
                }
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(queue.Empty());
    std::vector<int> count(producers, 0);
    for (const auto& list : got) {
        // Starts at -1 because the first number is 0. The check is made per consumer, since the
        // order between different consumers' lists is unknown.
        std::vector<int> last(producers, -1);
        for (auto [p, i] : list) {
            EXPECT_GT(i, last[p]); // one consumer sees a producer's items in order
            last[p] = i;
            ++count[p];
        }
    }
    for (int p = 0; p < producers; ++p)
        EXPECT_EQ(count[p], perProducer);
}

TEST(ConcurrentQueue, RangesStayTogetherAndBatchesComeFromTheFront) {
    ConcurrentQueue<int> queue;
    queue.Push(1);
    queue.PushRange({2, 3, 4});
    queue.Push(5);
    // A batch may cut through a pushed range: it takes 1 and the first item of {2, 3, 4}.
    EXPECT_EQ(queue.TryPopUpTo(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Size(), 3u);
    EXPECT_EQ(queue.PopAll(), (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(queue.TryPop().has_value());
    EXPECT_FALSE(queue.PopWait(1ms).has_value());
    // An empty range adds nothing.
    queue.PushRange({});
    EXPECT_TRUE(queue.Empty());
}

TEST(ConcurrentQueue, RangesPushedConcurrentlyAreNeverInterleaved) {
    ConcurrentQueue<int> queue;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < 100; ++r)
                queue.PushRange({t * 10 + 0, t * 10 + 1, t * 10 + 2});
        });
    }
    for (auto& t : threads)
        t.join();
    const auto all = queue.PopAll();
    ASSERT_EQ(all.size(), 1200u);
    // 4 threads push 100 ranges of 3, 1200 items in all. Each range starts with a multiple of 10,
    // so every third item must be such a start with its two successors right behind it.
    for (std::size_t i = 0; i < all.size(); i += 3) {
        EXPECT_EQ(all[i] % 10, 0);
        EXPECT_EQ(all[i + 1], all[i] + 1);
        EXPECT_EQ(all[i + 2], all[i] + 2);
    }
}

} // namespace
