#pragma once

// The app's random numbers, seedable and replaceable for tests.
//
//   Random::InitState(42);
//   int i = Random::Range(0, 10);          // 0..9
//   float f = Random::Range(0.5f, 1.0f);   // 0.5..1, both ends possible
//
// Main thread only; a caller on another thread holds its own lock around it.

#include <cstdint>
#include <memory>
#include <random>

namespace Palquin::Platform::Engine {

// Source of 32 random bits; derive to script the numbers a test sees.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = std::random_device{}()) : engine_(seed) {}
    virtual ~RandomSource() = default;
    virtual std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
    virtual void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // [min, max) for max > min; min otherwise.
    int Range(int min, int max);
    // [min, max], inclusive at both ends.
    float Range(float min, float max);
    // [0, 1], inclusive.
    float value();

private:
    std::mt19937 engine_;
};

struct Random {
    static void InitState(std::uint32_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
};

}  // namespace Palquin::Platform::Engine
