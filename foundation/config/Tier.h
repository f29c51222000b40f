#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The tier of a bundle or container; taken from the catalogue item's tags.
enum class Tier { None = 0, Tier1 = 1, Tier2 = 2, Tier3 = 3, Tier4 = 4 };
VB_ENUM_NAMES(Tier, {Tier::None, "None"}, {Tier::Tier1, "Tier1"}, {Tier::Tier2, "Tier2"}, {Tier::Tier3, "Tier3"},
              {Tier::Tier4, "Tier4"})

}  // namespace Pellow
