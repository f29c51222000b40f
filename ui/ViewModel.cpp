#include "ui/ViewModel.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ViewModel);

}  // namespace Pellow
