#pragma once
#include <optional>
#include <string>

#include "engine/core/FieldIO.h"

namespace Pellow {

// Reading the backend's player-profile records ({"TitleId", "Tags": [{"TagValue": ...}], ...}).
class ProfileUtils {
public:
    // The profile carries at least one tag.
    static bool HasTitleIDTag(const vb::Json& profile);
    // The title-player id kept in the profile's first tag ("title.<titleId>.<id>"), every
    // "title.<titleId>." taken out; nothing without tags. Later tags are not read.
    static std::optional<std::string> GetTitleAccountID(const vb::Json& profile);
};

}  // namespace Pellow
