#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// How the profile popup shows a player, by relation.
enum class ProfileStyle { SelfPlayer = 0, Friend = 1, PendingFriend = 2, UnconfirmedFriend = 3, Player = 4 };
VB_ENUM_NAMES(ProfileStyle, {ProfileStyle::SelfPlayer, "SelfPlayer"}, {ProfileStyle::Friend, "Friend"},
              {ProfileStyle::PendingFriend, "PendingFriend"}, {ProfileStyle::UnconfirmedFriend, "UnconfirmedFriend"},
              {ProfileStyle::Player, "Player"})

}  // namespace Pellow
