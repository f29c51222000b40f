#pragma once
#include "ui/ViewModel.h"

namespace Pellow {

// The bonus-level announcement; it starts play on a bonus level.
class BonusViewModel : public ViewModel {};

}  // namespace Pellow
