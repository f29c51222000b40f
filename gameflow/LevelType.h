#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The kind of a level; chooses the character and prop the level is played with.
enum class LevelType { Basketball = 0, Chopper = 1, PinataSmash = 2, TestLevel = 3 };
VB_ENUM_NAMES(LevelType, {LevelType::Basketball, "Basketball"}, {LevelType::Chopper, "Chopper"},
              {LevelType::PinataSmash, "PinataSmash"}, {LevelType::TestLevel, "TestLevel"})

}  // namespace Pellow
