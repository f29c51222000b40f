#pragma once
#include "kit/ingameads/BLGoogleImmersiveAdSizer.h"

namespace Brightloop {

// The sizer of an immersive placement on a world object.
class BLGoogleImmersiveAdSizer3D : public BLGoogleImmersiveAdSizer {};

}  // namespace Brightloop
