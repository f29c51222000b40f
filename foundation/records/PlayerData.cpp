/*
 * Converts the player data record to and from JSON text, with Serialize as the single field list
 * for both directions.
 */
#include "foundation/records/PlayerData.h"

#include "foundation/records/RecordReader.h"

namespace Pellow {

void PlayerData::Serialize(vb::FieldIO& io) {
    io("TitleDataVersion", TitleDataVersion);
    io("ReadMailMessages", ReadMailMessages);
    io("ReadChatMessages", ReadChatMessages);
    io("TutorialProgress", TutorialProgress);
}

std::string PlayerData::ConvertToJson() const { return vb::RecordToText(*this); }

bool PlayerData::CreateFromJson(const std::string& json, PlayerData& out, std::string* error) {
    vb::Json j;
    if (!RecordReader::Parse(json, j, error)) return false;
    // Fields are read into a fresh record, so out is untouched on failure and members missing from
    // the text do not inherit its old values.
    PlayerData record;
    if (!vb::RecordFromJson(j, record, error)) return false;
    out = std::move(record);
    return true;
}

}  // namespace Pellow
