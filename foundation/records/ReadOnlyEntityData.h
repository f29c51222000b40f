#pragma once
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "foundation/records/RecordJson.h"

namespace Pellow {

// Name, avatar, level, soft and hard currency: stored as "entityreadonlydata" and kept on the backend as
// the entity object "readonly", whose copy wins.
class ReadOnlyEntityData {
public:
    static constexpr const char* cObjectName = "readonly";
    // Stored values outside these are read as the nearest one (logged): far beyond what play earns,
    // and far enough below the largest int that adding a payout cannot overflow.
    static constexpr int cMaxSoftCurrency = 1'000'000'000;
    static constexpr int cMaxPlayerLevel = 1'000'000;

    std::string ToJson() const;
    static bool FromJson(const std::string& json, ReadOnlyEntityData& out, std::string* error = nullptr);

    void Serialize(vb::FieldIO& io);

    vb::DateTime LastUpdated = vb::DateTime::MinValue();
    std::string DisplayName = "Player";
    std::optional<std::string> AvatarURL;
    int PlayerLevel = 1;
    int SoftCurrency = 0;
    // Added after the first records: a record stored without it reads as 0.
    int HardCurrency = 0;
};

}  // namespace Pellow
