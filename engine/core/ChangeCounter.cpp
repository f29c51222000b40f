/*
 * Defines the two program-wide counts, both starting at zero.
 */
#include "engine/core/ChangeCounter.h"

namespace vb {

ChangeCounter ActivationChanges;
ChangeCounter ComponentChanges;

}  // namespace vb
