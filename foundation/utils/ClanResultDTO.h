#pragma once
#include <optional>
#include <string>

#include "foundation/records/RecordJson.h"

namespace Pellow {

// One entry of the suggested-clans reply; the member count comes as text.
struct ClanResultDTO {
    std::optional<std::string> ID, ClanId, Name, Description, BadgeID, MemberCount;

    void Serialize(vb::FieldIO& io) {
        io("ID", ID);
        io("ClanId", ClanId);
        io("Name", Name);
        io("Description", Description);
        io("BadgeID", BadgeID);
        io("MemberCount", MemberCount);
    }
};

}  // namespace Pellow
