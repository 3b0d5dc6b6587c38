// The open set of the path search: which node the game's linear scan over slots would choose, found without a
// scan.
//
// The game's rule keeps open nodes in numbered slots (a freed slot is reused last freed, first reused; with
// none free a new slot follows the last) and scans them from the first slot, taking a node only when its
// estimate is strictly lower than the best so far. The node it takes is therefore the one with the lowest
// (estimate, slot) pair. This set numbers the slots the same way and orders by that pair: a bucket per
// estimate present, lowest first, each a two-level bit set of its slots whose lowest set bit is the
// bucket's first slot. Grid searches hold few distinct estimates at a time (a unit step changes G + |dx|
// + |dy| by 0 or 2), so the buckets stay few and every operation is a handful of word operations.
//
// The slot rule holds even when the set runs empty (a node expanded in a corridor): the freed slots stay
// on the stack in their order. (A .NET Framework HashSet would start again from slot 0 there.)
//
// The members are defined here so the search's inner loop inlines them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace game {

class PathOpenSet {
public:
    // Empties the set and the slot allocator; the buckets' storage is kept for the next search.
    void Reset() {
        for (const uint32_t b : order_) {
            Bucket& bucket = pool_[b];
            std::fill(bucket.leaf.begin(), bucket.leaf.end(), 0);
            std::fill(bucket.summary.begin(), bucket.summary.end(), 0);
            bucket.count = 0;
            spare_.push_back(b);
        }
        order_.clear();
        slotCell_.clear();
        slotEstimate_.clear();
        freeSlots_.clear();
        live_ = 0;
    }
    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

    // Adds the cell in the slot the rule gives it; answers the slot.
    uint32_t Push(int32_t cell, int32_t estimate) {
        uint32_t slot;
        if (freeSlots_.empty()) {
            slot = static_cast<uint32_t>(slotCell_.size());
            slotCell_.push_back(cell);
            slotEstimate_.push_back(estimate);
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
            slotCell_[slot] = cell;
            slotEstimate_[slot] = estimate;
        }
        ++live_;
        Set(pool_[BucketOf(estimate)], slot);
        return slot;
    }

    // Takes out the cell the scan would choose; its slot becomes the most recently freed. Not when empty.
    int32_t PopBest() {
        const uint32_t b = order_.back();
        Bucket& bucket = pool_[b];
        const uint32_t slot = First(bucket);
        Clear(bucket, slot);
        if (bucket.count == 0) {
            order_.pop_back();
            spare_.push_back(b);
        }
        freeSlots_.push_back(slot);
        --live_;
        return slotCell_[slot];
    }

    // A new estimate for the node in the slot (it keeps its slot).
    void Update(uint32_t slot, int32_t estimate) {
        const int32_t old = slotEstimate_[slot];
        if (old == estimate) return;
        const std::size_t at = Position(old);
        Bucket& from = pool_[order_[at]];
        Clear(from, slot);
        if (from.count == 0) {
            spare_.push_back(order_[at]);
            order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
        }
        slotEstimate_[slot] = estimate;
        Set(pool_[BucketOf(estimate)], slot);
    }

private:
    // The slots of one estimate: a bit per slot, and a bit per non-zero leaf word.
    struct Bucket {
        int32_t estimate = 0;
        uint32_t count = 0;
        std::vector<uint64_t> leaf;
        std::vector<uint64_t> summary;
    };

    static void Set(Bucket& bucket, uint32_t slot) {
        const uint32_t word = slot >> 6;
        if (bucket.leaf.size() <= word) {
            bucket.leaf.resize(word + 1, 0);
            bucket.summary.resize((word >> 6) + 1, 0);
        }
        bucket.leaf[word] |= uint64_t{1} << (slot & 63);
        bucket.summary[word >> 6] |= uint64_t{1} << (word & 63);
        ++bucket.count;
    }
    static void Clear(Bucket& bucket, uint32_t slot) {
        const uint32_t word = slot >> 6;
        bucket.leaf[word] &= ~(uint64_t{1} << (slot & 63));
        if (bucket.leaf[word] == 0) bucket.summary[word >> 6] &= ~(uint64_t{1} << (word & 63));
        --bucket.count;
    }
    // The lowest slot of a bucket that is not empty.
    static uint32_t First(const Bucket& bucket) {
        std::size_t i = 0;
        while (bucket.summary[i] == 0)
            ++i;
        const auto word =
            static_cast<uint32_t>(i * 64 + static_cast<uint32_t>(std::countr_zero(bucket.summary[i])));
        return word * 64 + static_cast<uint32_t>(std::countr_zero(bucket.leaf[word]));
    }

    // Where the estimate's bucket is, or would go, in order_ (estimates descending, the lowest last): the
    // number of buckets with a higher estimate.
    std::size_t Position(int32_t estimate) const {
        auto higher = [this, estimate](uint32_t b) { return pool_[b].estimate > estimate; };
        // A walking search's estimates are mostly the lowest or close to it: look there first. The weighted
        // search spreads them (a resource adds 50), and a binary search takes over.
        std::size_t at = order_.size();
        for (int tries = 0; tries < 4 && at > 0; ++tries, --at) {
            if (higher(order_[at - 1])) return at;
        }
        return static_cast<std::size_t>(
            std::partition_point(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(at), higher) -
            order_.begin());
    }
    // The estimate's bucket, added when there is none.
    uint32_t BucketOf(int32_t estimate) {
        const std::size_t at = Position(estimate);
        if (at < order_.size() && pool_[order_[at]].estimate == estimate) return order_[at];
        uint32_t b;
        if (spare_.empty()) {
            b = static_cast<uint32_t>(pool_.size());
            pool_.emplace_back();
        } else {
            b = spare_.back();
            spare_.pop_back();
        }
        pool_[b].estimate = estimate;
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), b);
        return b;
    }

    std::vector<Bucket> pool_;          // buckets in use and spare ones, kept across searches
    std::vector<uint32_t> order_;       // the buckets in use, estimates descending
    std::vector<uint32_t> spare_;       // empty buckets (all bits clear)
    std::vector<int32_t> slotCell_;     // per slot: its open cell
    std::vector<int32_t> slotEstimate_; // per slot: the open cell's estimate
    std::vector<uint32_t> freeSlots_;   // a stack: the last freed is on top
    std::size_t live_ = 0;
};

} // namespace game
