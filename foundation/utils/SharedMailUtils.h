#pragma once
#include <vector>

#include "foundation/records/PlayerData.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "foundation/titledata/PellowTitleData.h"

namespace Pellow {

// Mail rules the game and its backend share.
class SharedMailUtils {
public:
    // The title data's messages, in order, that the player has not opened (expiry is not considered).
    static std::vector<PTDMailMessage> GetUnreadMail(const PellowTitleData& titleData, const PlayerData& playerData);
    static bool IsMessageViewable(const PTDMailMessage&) { return true; }
    // Only a message with at least one gift can be claimed.
    static bool IsMessageGiftClaimed(const PTDMailMessage& message, const ReadOnlyPlayerData& readOnlyData);
    static void MarkMessageGiftClaimed(const PTDMailMessage& message, ReadOnlyPlayerData& readOnlyData);
};

}  // namespace Pellow
