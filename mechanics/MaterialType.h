#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// What a sliceable is made of, for its slice and impact sounds.
enum class MaterialType { Wood = 0, Plastic = 1, Metal = 2 };
VB_ENUM_NAMES(MaterialType, {MaterialType::Wood, "Wood"}, {MaterialType::Plastic, "Plastic"},
              {MaterialType::Metal, "Metal"})

}  // namespace Pellow
