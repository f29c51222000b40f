/*
 * Converts the backend-controlled player record to and from JSON text through the one field list
 * in Serialize.
 */
#include "foundation/records/ReadOnlyPlayerData.h"

#include "foundation/records/RecordReader.h"

namespace Pellow {

void ReadOnlyPlayerData::Serialize(vb::FieldIO& io) {
    io("TitleDataVersion", TitleDataVersion);
    io("InitizedRemotely", InitizedRemotely);
    io("DailyRewardEvents", DailyRewardEvents);
    io("ClaimedMailGifts", ClaimedMailGifts);
    io("OneOffRewards", OneOffRewards);
}

std::string ReadOnlyPlayerData::ConvertToJson() const { return vb::RecordToText(*this); }

// The depth and syntax check comes first, then the typed read into a fresh record; out is assigned
// only after both succeed, so a caller's record survives a failure.
bool ReadOnlyPlayerData::CreateFromJson(const std::string& json, ReadOnlyPlayerData& out, std::string* error) {
    vb::Json j;
    if (!RecordReader::Parse(json, j, error)) return false;
    ReadOnlyPlayerData record;
    if (!vb::RecordFromJson(j, record, error)) return false;
    out = std::move(record);
    return true;
}

}  // namespace Pellow
