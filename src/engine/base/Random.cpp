// The engine-wide pseudo-random generator.
#include "engine/base/Random.h"

namespace engine {

namespace {

Random*& Replacement() {
    static Random* replacement = nullptr;
    return replacement;
}

} // namespace

Random::Random() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    engine_.seed(seed);
}

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

Random& Random::Instance() {
    static Random builtIn;
    Random* replacement = Replacement();
    return replacement ? *replacement : builtIn;
}

void Random::SetInstance(Random* replacement) {
    Replacement() = replacement;
}

void Random::Seed(std::uint64_t seed) {
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(sequence);
}

std::uint32_t Random::NextUInt() {
    return static_cast<std::uint32_t>(engine_());
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // Lemire's multiply-and-reject: exact uniformity with one draw almost always.
    std::uint64_t product = std::uint64_t(NextUInt()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t(NextUInt()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    if (minInclusive < maxExclusive) {
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(Below(span)));
    }
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(minInclusive) - maxExclusive);
    return static_cast<std::int32_t>(minInclusive - static_cast<std::int64_t>(Below(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits, the precision of a float, mapped so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

std::int32_t Random::RangeInclusive(std::int32_t min, std::int32_t max) {
    if (min > max) std::swap(min, max);
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    if (span > 0xFFFFFFFFull) return static_cast<std::int32_t>(NextUInt());
    return static_cast<std::int32_t>(min +
                                     static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(span))));
}

} // namespace engine
