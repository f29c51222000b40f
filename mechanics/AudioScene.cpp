/*
 * Only registers the component type; it has no behaviour of its own.
 */
#include "mechanics/AudioScene.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(AudioScene);

}  // namespace Pellow
