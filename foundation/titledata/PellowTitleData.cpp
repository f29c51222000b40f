/*
 * Converts the whole title data to and from JSON text, with Serialize as the one field list for
 * both directions.
 */
#include "foundation/titledata/PellowTitleData.h"

namespace Pellow {

void PellowTitleData::Serialize(vb::FieldIO& io) {
    io("CatalogVersion", CatalogVersion);
    io("LastUpdatedTime", LastUpdatedTime);
    io("Features", Features);
    io("GameData", GameData);
    io("Equipment", Equipment);
    io("Mail", Mail);
    io("DailyRewardEvents", DailyRewardEvents);
    io("OneOffRewards", OneOffRewards);
}

bool PellowTitleData::CreateFromJson(const std::string& json, PellowTitleData& out, std::string* error) {
    // A fresh record keeps `out` unchanged on failure, and on success keeps old values from
    // surviving in members the text leaves out.
    PellowTitleData record;
    if (!vb::RecordFromText(json, record, error)) return false;
    out = std::move(record);
    return true;
}

std::string PellowTitleData::ConvertToJson() const { return vb::RecordToText(*this); }

}  // namespace Pellow
