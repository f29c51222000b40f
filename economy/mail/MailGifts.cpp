/*
 * Claims a mail's gifts through the backend and pays its currency gifts into the wallet. The reply
 * is parsed into a set of claimed mail ids and must contain the id that was sent. The player's
 * stored claimed list is then compared with it to decide whether payment is still due. The list
 * update and the credits share one settings batch, and the callback runs after it closes.
 */
#include "economy/mail/MailGifts.h"

#include <set>
#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "economy/wallet/CurrencyService.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"

namespace Pellow {

using ServiceLocator::Service;

namespace {
// The claimed ids of the reply: a JSON array of strings (a bare array, or one given as text).
bool ReadClaimedIds(const std::string& data, std::set<std::string>& out) {
    vb::Json json;
    std::string error;
    // With the one reader's nesting limit; null when refused.
    vb::JsonFile::Parse(data, json, error);
    // The list may arrive wrapped in a string, such as "[\"m1\",\"m2\"]", and is then parsed once
    // more. The text is copied out first because json is both source and target.
    if (json.is_string()) {
        std::string inner = json.get<std::string>();
        vb::JsonFile::Parse(inner, json, error);
    }
    // A failed parse ends here too. An empty array is a valid list and is accepted.
    if (!json.is_array()) return false;
    for (const vb::Json& id : json) {
        if (id.is_string())
            out.insert(id.get<std::string>());
        else
            vb::Log::Warning("MailClaimGift: the reply's 'Data' holds an entry that is not an id: " + id.dump());
    }
    return true;
}
}  // namespace

void MailGifts::ClaimGiftsRemote(const PTDMailMessage& message, std::function<void(bool paid)> onSuccess,
                                 std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("[Network] AzureRequest: MailClaimGift");
    // The callback holds its own copy of the message, so the caller's may change or go away while
    // the request runs.
    CallBackendFunction(
        "MailClaimGift", vb::Json{{"mailID", message.UID.value_or("")}},
        [message, onSuccess, onFailure](const std::string& data) {
            std::set<std::string> claimed;
            const std::string uid = message.UID.value_or("");
            if (!ReadClaimedIds(data, claimed)) {
                // A success that names no claimed mail cannot be shown as claimed.
                vb::Log::Error("Opps Something went wrong: the claimed mail list is not a list: " + data);
                if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, "Bad reply"));
                return;
            }
            // A mail without a UID is refused even if the reply holds an empty id.
            if (uid.empty() || !claimed.count(uid)) {
                vb::Log::Warning("MailClaimGift: the reply's 'Data' does not list '" + uid + "'; nothing is paid");
                if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, "Bad reply"));
                return;
            }
            auto* profile = Service<ProfileService>::Get();
            ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr;
            ReadOnlyPlayerData* record = info ? info->ClientReadOnlyPlayerData().Data() : nullptr;
            // Must be read before UpdateClaimedMailGifts, since the updated list may hold this uid
            // and the gifts would then look paid already. Without a record it is false.
            const bool paidBefore = record && record->ClaimedMailGifts.count(uid);
            {
                vb::StoredSettings::Batch batch;
                if (info) info->ClientReadOnlyPlayerData().UpdateClaimedMailGifts(claimed);
                if (!paidBefore && message.Gifts)
                    if (auto* wallet = Service<CurrencyService>::Get())
                        for (const TitleDataReward& gift : *message.Gifts) {
                            // Other kinds of gift are passed over silently. With gifts of 50 and 0
                            // in currency, 50 is credited and the 0 is logged.
                            if (!gift.IsCurrency) continue;
                            if (gift.Amount <= 0) {
                                vb::Log::Warning("Mail '" + uid + "': gift 'Amount' " + std::to_string(gift.Amount) +
                                                 " is not paid");
                                continue;
                            }
                            wallet->Credit(gift.CurrencyType, gift.Amount);
                        }
            }
            if (paidBefore) vb::Log::Warning("MailClaimGift: '" + uid + "' was claimed before; nothing is paid again");
            // A repeated claim is still a success; the flag just tells the caller that nothing new
            // was paid.
            if (onSuccess) onSuccess(!paidBefore);
        },
        onFailure);
}

}  // namespace Pellow
