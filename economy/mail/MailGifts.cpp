#include "economy/mail/MailGifts.h"

#include <set>
#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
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
    if (json.is_string()) {
        std::string inner = json.get<std::string>();
        vb::JsonFile::Parse(inner, json, error);
    }
    if (!json.is_array()) return false;
    for (const vb::Json& id : json)
        if (id.is_string()) out.insert(id.get<std::string>());
    return true;
}
}  // namespace

void MailGifts::ClaimGiftsRemote(const PTDMailMessage& message, std::function<void()> onSuccess,
                                 std::function<void(const PellowError&)> onFailure) {
    vb::Log::Info("[Network] AzureRequest: MailClaimGift");
    CallBackendFunction(
        "MailClaimGift", vb::Json{{"mailID", message.UID.value_or("")}},
        [onSuccess, onFailure](const std::string& data) {
            std::set<std::string> claimed;
            if (!ReadClaimedIds(data, claimed)) {
                // A success that names no claimed mail cannot be shown as claimed.
                vb::Log::Error("Opps Something went wrong: the claimed mail list is not a list: " + data);
                if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown, "Bad reply"));
                return;
            }
            auto* profile = Service<ProfileService>::Get();
            if (ClientPlayerInfo* info = profile ? profile->ClientPlayerInfo() : nullptr)
                info->ClientReadOnlyPlayerData().UpdateClaimedMailGifts(claimed);
            if (onSuccess) onSuccess();
        },
        onFailure);
}

}  // namespace Pellow
