#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Rewards a player may be granted only once.
enum class OneOffRewardType { Facebook = 0 };
VB_ENUM_NAMES(OneOffRewardType, {OneOffRewardType::Facebook, "Facebook"})

}  // namespace Pellow
