// Makes the built-in title data loadable from data/config by class name; every other configuration
// asset registers itself in its own source file.
#include "engine/core/TypeRegistry.h"
#include "foundation/config/LocalPellowTitleData.h"

namespace Pellow {

VB_ASSET(LocalPellowTitleData);

}  // namespace Pellow
