#pragma once
#include "ui/ViewModel.h"

namespace Pellow {

// The map-complete screen shown in the wormhole.
class ZoneCompleteViewModel : public ViewModel {};

}  // namespace Pellow
