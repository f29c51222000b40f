#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Which model a ridden vessel shows (the index into its model list).
enum class VesselType { Coaster = 0, JetSki = 1, Minecart = 2, Bike = 3 };
VB_ENUM_NAMES(VesselType, {VesselType::Coaster, "Coaster"}, {VesselType::JetSki, "JetSki"},
              {VesselType::Minecart, "Minecart"}, {VesselType::Bike, "Bike"})

}  // namespace Pellow
