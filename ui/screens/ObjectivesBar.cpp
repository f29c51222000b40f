#include "ui/screens/ObjectivesBar.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ObjectivesBar);

void ObjectivesBar::UpdateObjectives() { ++_updates; }

}  // namespace Pellow
