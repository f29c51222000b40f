#include "ui/screens/InGameViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/screens/ObjectivesBar.h"

namespace Pellow {

VB_COMPONENT(InGameViewModel);

void InGameViewModel::Serialize(vb::FieldIO& io) { io("_objectivesBar", _objectivesBar); }

ObjectivesBar* InGameViewModel::ObjectivesBar() const {
    if (_objectivesBar) return _objectivesBar.get();
    return GetComponentInChildren<::Pellow::ObjectivesBar>(true);
}

}  // namespace Pellow
