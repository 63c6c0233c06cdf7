#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The one shared random generator. The game never seeds it; tests do, with InitState.
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    static float Value();
    static void InitState(std::uint32_t seed);

private:
    static std::mt19937& Generator();
};

}  // namespace Engine
