#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// Who may join a clan: anyone, players whose application is accepted, or nobody uninvited. The
// numbers are what the game sends as "clanType".
enum class ClanType { Open = 0, OnApplication = 1, Private = 2 };
VB_ENUM_NAMES(ClanType, {ClanType::Open, "Open"}, {ClanType::OnApplication, "OnApplication"},
              {ClanType::Private, "Private"})

}  // namespace Pellow
