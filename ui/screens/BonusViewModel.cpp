#include "ui/screens/BonusViewModel.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(BonusViewModel);

}  // namespace Pellow
