/*
 * Gives the mail list and the viewer one shared way to read a message's texts and the player's
 * records. The records are looked up through ProfileService on every call and not kept, so callers
 * see the current state and must handle null.
 */
#include "ui/mail/MailTexts.h"

#include "engine/text/Localization.h"
#include "foundation/records/ClientPlayerData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/services/Service.h"
#include "foundation/time/DateTimeUtils.h"
#include "foundation/utils/SharedMailUtils.h"
#include "online/backend/ProfileService.h"
#include "ui/settings/LanguageNames.h"

namespace Pellow {

using ServiceLocator::Service;

namespace {
// Both record getters pass through here, so a missing service or missing player info gives null
// instead of a crash.
ClientPlayerInfo* Info() {
    auto* profile = Service<ProfileService>::Get();
    return profile ? profile->ClientPlayerInfo() : nullptr;
}
}  // namespace

std::string MailTexts::Translated(const PTDTranslatedText& text) {
    // Translations are keyed by language name, so the current code is first turned into one.
    return text.GetTranslation(LanguageNames::NameForCode(vb::Localization::CurrentLanguageCode())).value_or("");
}

std::string MailTexts::TimeSent(const PTDMailMessage& message) {
    return DateTimeUtils::GetPrettyDateLocalized(message.TimeSent.Time).value_or("");
}

PlayerData* MailTexts::Player() {
    ClientPlayerInfo* info = Info();
    return info ? info->ClientPlayerData().Data() : nullptr;
}

ReadOnlyPlayerData* MailTexts::ReadOnlyPlayer() {
    ClientPlayerInfo* info = Info();
    return info ? info->ClientReadOnlyPlayerData().Data() : nullptr;
}

bool MailTexts::GiftsClaimed(const PTDMailMessage& message) {
    ReadOnlyPlayerData* data = ReadOnlyPlayer();
    // Without the read-only record, gifts count as unclaimed.
    return data && SharedMailUtils::IsMessageGiftClaimed(message, *data);
}

}  // namespace Pellow
