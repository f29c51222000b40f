/*
 * Carries one mail message with its translated texts, optional banner and gifts, and its dates.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/titledata/PTDDateTime.h"
#include "foundation/titledata/PTDTranslatedText.h"
#include "foundation/titledata/TitleDataReward.h"

namespace Pellow {

// A mail message of the title data.
struct PTDMailMessage {
    std::optional<std::string> UID;
    PTDTranslatedText Title;
    PTDTranslatedText Message;
    bool ShowBanner = false;
    // Independent of ShowBanner: the banner can be switched on while this is null.
    std::optional<std::string> BannerURL;
    int BannerHeight = 0;
    // Both dates start as the moment the record is created, so a message listed without
    // TimeExpires gets an expiry equal to about the time it was read.
    PTDDateTime TimeSent;
    PTDDateTime TimeExpires;
    // Null when the message carries no gifts.
    std::optional<std::vector<TitleDataReward>> Gifts;

    void Serialize(vb::FieldIO& io) {
        io("UID", UID);
        io("Title", Title);
        io("Message", Message);
        io("ShowBanner", ShowBanner);
        io("BannerURL", BannerURL);
        io("BannerHeight", BannerHeight);
        io("TimeSent", TimeSent);
        io("TimeExpires", TimeExpires);
        io("Gifts", Gifts);
    }
};

}  // namespace Pellow
