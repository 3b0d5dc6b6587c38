// The open set picks what the linear slot scan picks: the lowest estimate, the first slot among equals,
// with freed slots reused last freed first.
#include "world/pathfinding/PathOpenSet.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <vector>

namespace {

// The rule's open set: numbered slots scanned from the first.
struct SlotScan {
    struct Entry {
        int32_t cell;
        int32_t estimate;
    };
    std::vector<std::optional<Entry>> slots;
    std::vector<std::size_t> freed;

    void Push(int32_t cell, int32_t estimate) {
        if (!freed.empty()) {
            slots[freed.back()] = Entry{cell, estimate};
            freed.pop_back();
        } else {
            slots.push_back(Entry{cell, estimate});
        }
    }
    int32_t PopBest() {
        std::size_t best = 0;
        int32_t bestEstimate = INT_MAX;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] && slots[i]->estimate < bestEstimate) {
                best = i;
                bestEstimate = slots[i]->estimate;
            }
        }
        const int32_t cell = slots[best]->cell;
        slots[best].reset();
        freed.push_back(best);
        return cell;
    }
    void Update(int32_t cell, int32_t estimate) {
        for (auto& slot : slots) {
            if (slot && slot->cell == cell) slot->estimate = estimate;
        }
    }
};

TEST(PathOpenSetTest, TheExampleOfThePart) {
    // One node expanded finds three new neighbours with no other slot free: the first takes the expanded
    // node's slot, the other two follow after the last slot.
    game::PathOpenSet open;
    open.Reset();
    open.Push(0, 5); // slot 0
    open.Push(1, 9); // slot 1
    EXPECT_EQ(open.PopBest(), 0);
    open.Push(2, 7);              // slot 0
    open.Push(3, 7);              // slot 2
    open.Push(4, 7);              // slot 3
    EXPECT_EQ(open.PopBest(), 2); // ties: the lowest slot
    EXPECT_EQ(open.PopBest(), 3); // slot 0 freed, then slot 2 freed: the stack is 0, 2
    open.Push(5, 7);              // takes slot 2
    open.Push(6, 7);              // takes slot 0
    EXPECT_EQ(open.PopBest(), 6);
    EXPECT_EQ(open.PopBest(), 5);
    EXPECT_EQ(open.PopBest(), 4);
    EXPECT_EQ(open.PopBest(), 1);
    EXPECT_TRUE(open.empty());
}

TEST(PathOpenSetTest, RandomOperationsMatchTheSlotScan) {
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        game::PathOpenSet open;
        SlotScan scan;
        constexpr int32_t kCells = 400;
        open.Reset();
        std::vector<int32_t> inSet;
        std::vector<uint32_t> slotOf(kCells);
        int32_t nextCell = 0;
        std::uniform_int_distribution<int32_t> estimate(-3, 12), op(0, 9);
        for (int step = 0; step < 300; ++step) {
            const int32_t o = op(rng);
            if ((o < 4 || inSet.empty()) && nextCell < kCells) {
                const int32_t e = estimate(rng);
                slotOf[static_cast<std::size_t>(nextCell)] = open.Push(nextCell, e);
                scan.Push(nextCell, e);
                inSet.push_back(nextCell++);
            } else if (o < 7 && !inSet.empty()) {
                const int32_t cell = open.PopBest();
                ASSERT_EQ(cell, scan.PopBest()) << "round " << round << " step " << step;
                std::erase(inSet, cell);
            } else if (!inSet.empty()) {
                const int32_t cell =
                    inSet[std::uniform_int_distribution<std::size_t>(0, inSet.size() - 1)(rng)];
                const int32_t e = estimate(rng);
                open.Update(slotOf[static_cast<std::size_t>(cell)], e);
                scan.Update(cell, e);
            }
            ASSERT_EQ(open.size(), inSet.size());
        }
    }
}

} // namespace
