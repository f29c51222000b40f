/*
 * Keeps play's single shared generator, built on the first call.
 */
#include "mechanics/PlayRandom.h"

namespace Pellow {

vb::RandomGenerator& PlayRandom::Generator() {
    static vb::RandomGenerator generator;
    return generator;
}

}  // namespace Pellow
