/*
 * Works out unread mail and claimed gifts by looking up message UIDs in the player's records. Read
 * marks come from PlayerData and claims from ReadOnlyPlayerData, so the two states are
 * independent.
 */
#include "foundation/utils/SharedMailUtils.h"

namespace Pellow {

namespace {
bool HasGifts(const PTDMailMessage& m) { return m.Gifts && !m.Gifts->empty(); }
}  // namespace

std::vector<PTDMailMessage> SharedMailUtils::GetUnreadMail(const PellowTitleData& titleData,
                                                           const PlayerData& playerData) {
    std::vector<PTDMailMessage> unread;
    for (const PTDMailMessage& m : titleData.Mail.Messages)
        if (!playerData.ReadMailMessages.count(m.UID.value_or(""))) unread.push_back(m);
    return unread;
}

bool SharedMailUtils::IsMessageGiftClaimed(const PTDMailMessage& message, const ReadOnlyPlayerData& readOnlyData) {
    // False for a message without gifts too, so false alone does not mean a gift is waiting.
    return HasGifts(message) && readOnlyData.ClaimedMailGifts.count(message.UID.value_or(""));
}

void SharedMailUtils::MarkMessageGiftClaimed(const PTDMailMessage& message, ReadOnlyPlayerData& readOnlyData) {
    if (HasGifts(message)) readOnlyData.ClaimedMailGifts.insert(message.UID.value_or(""));
}

}  // namespace Pellow
