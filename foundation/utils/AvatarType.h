/*
 * Gives the avatar kinds fixed numbers, which SharedGameConsts repeats as plain ints, and their
 * names.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

enum class AvatarType { None = 0, Generated = 1, FBProfilePic = 2 };
VB_ENUM_NAMES(AvatarType, {AvatarType::None, "None"}, {AvatarType::Generated, "Generated"},
              {AvatarType::FBProfilePic, "FBProfilePic"})

}  // namespace Pellow
