/*
 * Asks the backend whether a once-only reward may be claimed and passes the verdict to one of two
 * optional callbacks. Without a login no request goes out, and onFailure runs before the call
 * returns.
 */
#include "economy/OneOffRewards.h"

#include "engine/core/Log.h"
#include "foundation/online/BackendFunction.h"
#include "hosted/GameBackend.h"

namespace Pellow {

void OneOffRewards::ClaimOneOffReward(OneOffRewardType rewardType, std::function<void()> onSuccess,
                                      std::function<void(const PellowError&)> onFailure) {
    if (!vb::hosted::GameBackend::Instance().IsLoggedIn()) {
        vb::Log::Warning("A one-off reward needs a backend login");
        if (onFailure) onFailure(PellowError(vb::hosted::BackendErrorCode::NotLoggedIn, "Not logged in"));
        return;
    }
    vb::Log::Info("AzureRequest: CheckRewardClaimState");
    CallBackendFunction(
        "CheckRewardClaimState", vb::Json{{"rewardType", vb::EnumToString(rewardType)}},
        [onSuccess](const std::string&) {
            // The reply's text is not read: an answer without an error is the permission.
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

}  // namespace Pellow
