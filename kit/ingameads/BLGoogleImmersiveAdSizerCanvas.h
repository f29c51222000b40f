#pragma once
#include "kit/ingameads/BLGoogleImmersiveAdSizer.h"

namespace Brightloop {

// The sizer of an immersive placement on an interface canvas.
class BLGoogleImmersiveAdSizerCanvas : public BLGoogleImmersiveAdSizer {};

}  // namespace Brightloop
