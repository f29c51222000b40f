#pragma once
#include <vector>

#include "engine/core/FieldIO.h"
#include "foundation/titledata/TitleDataReward.h"

namespace Pellow {

// What each once-only reward pays (nothing when the title data lists nothing).
struct PTDOneOffRewards {
    // Linking a social-network account.
    std::vector<TitleDataReward> SocialLogin;

    void Serialize(vb::FieldIO& io) { io("SocialLogin", SocialLogin); }
};

}  // namespace Pellow
