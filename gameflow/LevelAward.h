#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The medal of a result on a level.
enum class LevelAward { None = 0, Bronze = 1, Silver = 2, Gold = 3 };
VB_ENUM_NAMES(LevelAward, {LevelAward::None, "None"}, {LevelAward::Bronze, "Bronze"}, {LevelAward::Silver, "Silver"},
              {LevelAward::Gold, "Gold"})

}  // namespace Pellow
