// The engine-wide pseudo-random generator: seedable, and replaceable by tests that need chosen draws.
// Process-wide: the built-in generator lives until the program ends; SetInstance puts a stand-in in place.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

class Random {
public:
    // Seeded once per run from the system's entropy.
    Random();
    explicit Random(std::uint64_t seed);
    virtual ~Random() = default;

    // The generator the engine and the game draw from. SetInstance(nullptr) restores the built-in one;
    // a replacement must outlive its use.
    static Random& Instance();
    static void SetInstance(Random* replacement);

    void Seed(std::uint64_t seed);

    virtual std::uint32_t NextUInt();
    // Uniform in [minInclusive, maxExclusive); min itself when the range is empty. A reversed range
    // draws from (maxExclusive, minInclusive], as Unity's does.
    virtual std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // Uniform in [min, max] (both ends included), single precision.
    virtual float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    float Value();
    std::int32_t RangeInclusive(std::int32_t min, std::int32_t max);

    // For n from the count down to 2: k = Range(0, n), swap items k and n - 1.
    template <class T> void Shuffle(std::vector<T>& items) {
        for (std::size_t n = items.size(); n >= 2; --n) {
            auto k = static_cast<std::size_t>(Range(0, static_cast<std::int32_t>(n)));
            using std::swap;
            swap(items[k], items[n - 1]);
        }
    }

private:
    // Uniform in [0, bound) without modulo bias.
    std::uint32_t Below(std::uint32_t bound);

    std::mt19937 engine_;
};

} // namespace engine
