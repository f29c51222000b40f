#include "ui/screens/ZoneCompleteViewModel.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ZoneCompleteViewModel);

}  // namespace Pellow
