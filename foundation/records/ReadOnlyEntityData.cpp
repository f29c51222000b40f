#include "foundation/records/ReadOnlyEntityData.h"

namespace Pellow {

void ReadOnlyEntityData::Serialize(vb::FieldIO& io) {
    io("LastUpdated", LastUpdated);
    io("DisplayName", DisplayName);
    io("AvatarURL", AvatarURL);
    io("PlayerLevel", PlayerLevel);
    io("SoftCurrency", SoftCurrency);
    io("HardCurrency", HardCurrency);
}

std::string ReadOnlyEntityData::ToJson() const { return vb::RecordToText(*this); }

bool ReadOnlyEntityData::FromJson(const std::string& json, ReadOnlyEntityData& out, std::string* error) {
    ReadOnlyEntityData record;
    if (!vb::RecordFromText(json, record, error)) return false;
    out = std::move(record);
    return true;
}

}  // namespace Pellow
