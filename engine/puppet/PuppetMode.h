#pragma once
#include "engine/core/EnumNames.h"

namespace vb {

// Active: dynamic bodies driven by the muscles and pins. Kinematic: the bodies follow the animated pose
// exactly every physics step. Disabled: the ragdoll takes no part in the world; only animation shows.
enum class PuppetMode { Active, Kinematic, Disabled };
VB_ENUM_NAMES(PuppetMode, {PuppetMode::Active, "Active"}, {PuppetMode::Kinematic, "Kinematic"},
              {PuppetMode::Disabled, "Disabled"})

}  // namespace vb
