#pragma once
#include <string>

#include "foundation/titledata/PTDMailMessage.h"

namespace Pellow {

class PlayerData;
class ReadOnlyPlayerData;

// What the mail list and the viewer both show of a message, and the player's records they read.
class MailTexts {
public:
    // The text in the interface's current language (English when the message has none for it).
    static std::string Translated(const PTDTranslatedText& text);
    // "x ago" of the send time.
    static std::string TimeSent(const PTDMailMessage& message);
    // The player's records; nothing while they are not held.
    static PlayerData* Player();
    static ReadOnlyPlayerData* ReadOnlyPlayer();
    // True only for a message with gifts whose claim the player's read-only record holds.
    static bool GiftsClaimed(const PTDMailMessage& message);
};

}  // namespace Pellow
