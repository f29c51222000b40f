#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "foundation/records/CampaignProgress.h"

namespace Pellow {

// What the player has chosen and how far each campaign has got: stored as "entitydata" and kept on
// the backend as the entity object "data".
class ProfileEntityData {
public:
    static constexpr const char* cObjectName = "data";

    // Two-space indented JSON in declared order; the minimum stamp has no zone suffix, UTC ones "Z".
    std::string ToJson() const;
    // Unknown members are ignored, missing ones keep a new record's values, a null list reads empty.
    // False (with the reason) when the text is not this record.
    static bool FromJson(const std::string& json, ProfileEntityData& out, std::string* error = nullptr);

    void Serialize(vb::FieldIO& io);

    vb::DateTime LastUpdated = vb::DateTime::MinValue();
    std::optional<std::string> EquipedCharacter;
    // Carried for the backend; the client never changes them.
    std::vector<std::string> EquipedItems;
    std::vector<::Pellow::CampaignProgress> CampaignProgress;
};

}  // namespace Pellow
