#pragma once
#include <string>

namespace Pellow {

// One clan of the backend's suggestion list, every member a string as the backend writes it
// ("MemberCount" a decimal number in text). The game does not use ID.
struct ClanResultDTO {
    std::string ID, ClanId, Name, Description, BadgeID, MemberCount;
};

}  // namespace Pellow
