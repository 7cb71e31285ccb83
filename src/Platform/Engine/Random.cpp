#include "Platform/Engine/Random.h"

#include "Platform/Engine/Runtime.h"

namespace Palquin::Platform::Engine {

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    const std::uint64_t pick = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float RandomSource::value() {
    return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF);
}

float RandomSource::Range(float min, float max) { return min + (max - min) * value(); }

void Random::InitState(std::uint32_t seed) { Runtime::Current().random().Seed(seed); }
int Random::Range(int min, int max) { return Runtime::Current().random().Range(min, max); }
float Random::Range(float min, float max) { return Runtime::Current().random().Range(min, max); }
float Random::value() { return Runtime::Current().random().value(); }

}  // namespace Palquin::Platform::Engine
