/*
 * Returns the stored slide as an ISlideRide, a conversion that needs Slide's full definition.
 */
#include "mechanics/SlideTriggerCollider.h"

#include "engine/core/TypeRegistry.h"
#include "mechanics/Slide.h"

namespace Pellow {

VB_COMPONENT(SlideTriggerCollider);

ISlideRide* SlideTriggerCollider::Slide() const { return _slide.get(); }

}  // namespace Pellow
