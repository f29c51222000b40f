#include "foundation/config/CatalogTier.h"

namespace Pellow {

Tier CatalogTier::FromTags(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        // Only names: a tag such as "2" is a label of the backend's, not a tier.
        long long number;
        if (vb::ParseEnumInteger(tag, number)) continue;
        Tier tier;
        if (vb::TryParseEnum(tag, tier, true)) return tier;
    }
    return Tier::None;
}

}  // namespace Pellow
