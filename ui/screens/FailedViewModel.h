#pragma once
#include "ui/ViewModel.h"

namespace Pellow {

// The level-failed screen: retry, skip, continue.
class FailedViewModel : public ViewModel {};

}  // namespace Pellow
