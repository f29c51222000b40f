#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// The sub-tabs of the social tab. The menu's default tab is read as a list position, so the scene
// lists its buttons in this order.
enum class SocialTabs { Clans = 0, Friends = 1 };
VB_ENUM_NAMES(SocialTabs, {SocialTabs::Clans, "Clans"}, {SocialTabs::Friends, "Friends"})

}  // namespace Pellow
