/*
 * Converts the read-only save record to and from JSON text, pulling out-of-range numbers to the
 * nearest limit instead of rejecting the record.
 */
#include "foundation/records/ReadOnlyEntityData.h"

#include <algorithm>

#include "foundation/records/RecordReader.h"

namespace Pellow {

void ReadOnlyEntityData::Serialize(vb::FieldIO& io) {
    io("LastUpdated", LastUpdated);
    io("DisplayName", DisplayName);
    io("AvatarURL", AvatarURL);
    io("PlayerLevel", PlayerLevel);
    io("SoftCurrency", SoftCurrency);
    io("HardCurrency", HardCurrency);
}

// The limits apply to a copy, so the values in memory stay as they are and this clamping is not
// logged.
std::string ReadOnlyEntityData::ToJson() const {
    // Written within the range it is read with, so that what is stored reads back as it was written.
    ReadOnlyEntityData kept = *this;
    kept.SoftCurrency = std::clamp(kept.SoftCurrency, 0, cMaxSoftCurrency);
    kept.PlayerLevel = std::clamp(kept.PlayerLevel, 1, cMaxPlayerLevel);
    return vb::RecordToText(kept);
}

bool ReadOnlyEntityData::FromJson(const std::string& json, ReadOnlyEntityData& out, std::string* error) {
    vb::Json j;
    if (!RecordReader::Parse(json, j, error)) return false;
    // Runs before the typed read, so a stored 5,000,000,000 becomes 1,000,000,000 and fits an int,
    // and -20 becomes 0. From that cap, a payout of up to 1,147,483,647 can still be added without
    // overflow. A level of 0 becomes 1.
    RecordReader::ClampInteger(j, "SoftCurrency", 0, cMaxSoftCurrency, "SoftCurrency");
    RecordReader::ClampInteger(j, "HardCurrency", 0, cMaxSoftCurrency, "HardCurrency");
    RecordReader::ClampInteger(j, "PlayerLevel", 1, cMaxPlayerLevel, "PlayerLevel");
    ReadOnlyEntityData record;
    if (!vb::RecordFromJson(j, record, error)) return false;
    out = std::move(record);
    return true;
}

}  // namespace Pellow
