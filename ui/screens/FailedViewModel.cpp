#include "ui/screens/FailedViewModel.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(FailedViewModel);

}  // namespace Pellow
