#pragma once
#include "ui/ViewModel.h"

namespace Pellow {

// The level-complete screen: medals, coins, continue.
class LevelCompleteViewModel : public ViewModel {};

}  // namespace Pellow
