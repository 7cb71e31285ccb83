#pragma once

// In-place shuffle: n-1 draws for n items, none for 0 or 1.
//
//   ListExtentions::Shuffle(choices);                  // the engine's shared generator
//   ListExtentions::Shuffle(choices, scriptedRange);   // range(min, max) in [min, max)

#include "Platform/Engine/Random.h"

#include <utility>
#include <vector>

namespace Palquin::Core::Extentions {

struct ListExtentions {
    template <class T, class Range>
    static std::vector<T>& Shuffle(std::vector<T>& list, Range&& range) {
        auto n = static_cast<int>(list.size());
        while (n > 1) {
            int j = range(0, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(n - 1)]);
            --n;
        }
        return list;
    }

    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        return Shuffle(list, [](int min, int max) { return Platform::Engine::Random::Range(min, max); });
    }
};

}  // namespace Palquin::Core::Extentions
