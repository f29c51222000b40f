#include "foundation/records/ProfileEntityData.h"

namespace Pellow {

void ProfileEntityData::Serialize(vb::FieldIO& io) {
    io("LastUpdated", LastUpdated);
    io("EquipedCharacter", EquipedCharacter);
    io("EquipedItems", EquipedItems);
    io("CampaignProgress", CampaignProgress);
}

std::string ProfileEntityData::ToJson() const { return vb::RecordToText(*this); }

bool ProfileEntityData::FromJson(const std::string& json, ProfileEntityData& out, std::string* error) {
    ProfileEntityData record;
    if (!vb::RecordFromText(json, record, error)) return false;
    out = std::move(record);
    return true;
}

}  // namespace Pellow
