#pragma once
#include "engine/core/EnumNames.h"

namespace Brightloop {

// Whether a consent popup may be confirmed with choices switched off.
enum class GdprFlexibility { ForceAccepting = 0, Flexible = 1 };
VB_ENUM_NAMES(GdprFlexibility, {GdprFlexibility::ForceAccepting, "ForceAccepting"}, {GdprFlexibility::Flexible, "Flexible"})

}  // namespace Brightloop
