#pragma once
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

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

// With a fresh source seeded from the clock.
template <class T> void Shuffle(std::vector<T>& list) {
    vb::RandomGenerator random(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    Shuffle(list, random);
}

}  // namespace Pellow::ListExtensions
