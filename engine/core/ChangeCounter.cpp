/*
 * Gives the three shared counters their single storage, zero before dynamic initializers run.
 */
#include "engine/core/ChangeCounter.h"

namespace vb {

ChangeCounter ActivationChanges;
ChangeCounter ComponentChanges;
ChangeCounter SiblingOrderChanges;

}  // namespace vb
