#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RandomGenerator.h"

namespace Pellow::ListExtensions {

template <class T> void Swap(std::vector<T>& list, int i, int j) {
    using std::swap;
    swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
}

// Fisher-Yates in place: item i swaps with a uniformly drawn index in [i, count - 1].
template <class T> void Shuffle(std::vector<T>& list, vb::RandomGenerator& random) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) Swap(list, i, random.Range(i, count));
}

// With the game's seeded random numbers, so that a seeded run shuffles the same way every time.
template <class T> void Shuffle(std::vector<T>& list) { Shuffle(list, vb::Random::Generator()); }

}  // namespace Pellow::ListExtensions
