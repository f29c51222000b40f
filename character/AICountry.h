#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// An AI figure's country; its value indexes the player configuration's flag list.
enum class AICountry { US = 0, UK = 1, China = 2, France = 3, Brazil = 4, Canada = 5, Italy = 6, Germany = 7, Australia = 8 };
VB_ENUM_NAMES(AICountry, {AICountry::US, "US"}, {AICountry::UK, "UK"}, {AICountry::China, "China"},
              {AICountry::France, "France"}, {AICountry::Brazil, "Brazil"}, {AICountry::Canada, "Canada"},
              {AICountry::Italy, "Italy"}, {AICountry::Germany, "Germany"}, {AICountry::Australia, "Australia"})

}  // namespace Pellow
