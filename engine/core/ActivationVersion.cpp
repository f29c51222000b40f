/*
 * Holds the one program-wide activation count, which starts at zero.
 */
#include "engine/core/ActivationVersion.h"

namespace vb {

uint64_t ActivationVersion::s_version = 0;

}  // namespace vb
