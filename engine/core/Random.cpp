#include "engine/core/Random.h"

#include <random>

namespace vb {

RandomGenerator& Random::Generator() {
    // Different every run until someone seeds it, as players expect.
    static RandomGenerator generator(std::random_device{}());
    return generator;
}

}  // namespace vb
