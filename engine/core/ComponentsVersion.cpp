/*
 * Holds the one program-wide count of component changes, starting at zero.
 */
#include "engine/core/ComponentsVersion.h"

namespace vb {

uint64_t ComponentsVersion::s_version = 0;

}  // namespace vb
