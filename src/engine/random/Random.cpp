/*
 * Draws integers and floats from one Mersenne Twister that is created on first use, seeded from
 * the system's random device, and can be reseeded for a repeatable sequence.
 */
#include "engine/random/Random.h"

namespace Engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes its upper bound, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Generator());
}

float Random::Value() {
    // Dividing by the largest draw makes both 0 and 1 reachable.
    constexpr double kMax = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(Generator()()) / kMax);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Engine
