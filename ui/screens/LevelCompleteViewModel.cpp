#include "ui/screens/LevelCompleteViewModel.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(LevelCompleteViewModel);

}  // namespace Pellow
