/*
 * Converts the profile record to and from JSON text, holding campaign levels within 1 to cMaxLevel
 * in both directions.
 */
#include "foundation/records/ProfileEntityData.h"

#include <algorithm>

#include "foundation/records/RecordReader.h"

namespace Pellow {

void ProfileEntityData::Serialize(vb::FieldIO& io) {
    io("LastUpdated", LastUpdated);
    io("EquipedCharacter", EquipedCharacter);
    io("EquipedItems", EquipedItems);
    io("CampaignProgress", CampaignProgress);
}

std::string ProfileEntityData::ToJson() const {
    // Written within the range it is read with, so that what is stored reads back as it was written.
    ProfileEntityData kept = *this;
    // Works on the copy, so saving never changes the level held in memory; a level of 0 is written
    // as 1.
    for (auto& progress : kept.CampaignProgress)
        progress.CurrentLevel = std::clamp(progress.CurrentLevel, 1, ::Pellow::CampaignProgress::cMaxLevel);
    return vb::RecordToText(kept);
}

bool ProfileEntityData::FromJson(const std::string& json, ProfileEntityData& out, std::string* error) {
    vb::Json j;
    if (!RecordReader::Parse(json, j, error)) return false;
    // Levels are clamped in the JSON tree, before the typed read, so a number too large for an int
    // is already in range when the field is filled. A wrong shape is passed over here and left to
    // RecordFromJson. The third entry is logged as "CampaignProgress[2].CurrentLevel".
    if (j.is_object()) {
        auto list = j.find("CampaignProgress");
        if (list != j.end() && list->is_array())
            for (size_t i = 0; i < list->size(); ++i)
                RecordReader::ClampInteger((*list)[i], "CurrentLevel", 1, ::Pellow::CampaignProgress::cMaxLevel,
                                           "CampaignProgress[" + std::to_string(i) + "].CurrentLevel");
    }
    ProfileEntityData record;
    if (!vb::RecordFromJson(j, record, error)) return false;
    out = std::move(record);
    return true;
}

}  // namespace Pellow
