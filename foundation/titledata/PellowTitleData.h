#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "foundation/titledata/PTDDailyRewardEvent.h"
#include "foundation/titledata/PTDEquipment.h"
#include "foundation/titledata/PTDFeatures.h"
#include "foundation/titledata/PTDMail.h"
#include "foundation/titledata/PTDOneOffRewards.h"
#include "foundation/titledata/TDGameData.h"

namespace Pellow {

// The game's read-only, game-wide configuration that the backend can also serve: live features,
// starting equipment, mail, daily-reward events, data files and the catalogue version.
class PellowTitleData {
public:
    // Members missing from the text keep their defaults; unknown ones are ignored; enumerations are
    // read as names or numbers. False (with the reason) when the text is not the record.
    static bool CreateFromJson(const std::string& json, PellowTitleData& out, std::string* error = nullptr);
    // Two-space indented, enumerations as names.
    std::string ConvertToJson() const;

    void Serialize(vb::FieldIO& io);

    std::optional<std::string> CatalogVersion;
    vb::DateTime LastUpdatedTime = vb::DateTime::UtcNow();
    PTDFeatures Features;
    TDGameData GameData;
    PTDEquipment Equipment;
    PTDMail Mail;
    std::vector<PTDDailyRewardEvent> DailyRewardEvents;
    PTDOneOffRewards OneOffRewards;
};

}  // namespace Pellow
