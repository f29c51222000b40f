#pragma once
#include <string>
#include <vector>

#include "foundation/config/Tier.h"

namespace Pellow {

// The tier named by a catalogue item's tags.
class CatalogTier {
public:
    // The first tag that names a tier (any letter case; numbers do not count), else None.
    static Tier FromTags(const std::vector<std::string>& tags);
};

}  // namespace Pellow
