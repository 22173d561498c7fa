/*
 * Random numbers from one generator shared by the whole program, seeded from the system until Seed
 * makes the sequence repeatable. It has no lock.
 */
#include "engine/Random.h"

#include <random>

namespace Engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range gives its lower bound, since the distribution requires min <= max. Range(0,
    // 3) draws 0, 1 or 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(Gen());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace Engine
