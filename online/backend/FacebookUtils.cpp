/*
 * Signs in to Facebook and links the resulting token to the logged-in backend account in one
 * nested callback chain. The callbacks capture only the caller's functions and not the component,
 * so an answer that arrives after the component is destroyed can still be delivered.
 */
#include "online/backend/FacebookUtils.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/GameBackend.h"
#include "hosted/SocialNetworkKit.h"
#include "online/backend/AccountReclaim.h"

namespace Pellow {

VB_COMPONENT(FacebookUtils);

using vb::hosted::SocialLoginResult;

void FacebookUtils::ConnectToFacebook(std::function<void()> onSuccess, std::function<void()> onFailure) {
    vb::hosted::SocialNetworkKit::Instance().LogInWithReadPermissions(
        {}, [onSuccess, onFailure](const SocialLoginResult& result) {
            // Cancelled, failed and token-less sign-ins all end in onFailure, but only a real
            // error is logged.
            if (result.outcome != SocialLoginResult::Outcome::Token || result.accessToken.empty()) {
                if (result.outcome == SocialLoginResult::Outcome::Error)
                    vb::Log::Error("Facebook Auth Error: " + WithoutToken(result.error, result.accessToken));
                if (onFailure) onFailure();
                return;
            }
            auto& backend = vb::hosted::GameBackend::Instance();
            if (!backend.IsLoggedIn()) {
                if (onFailure) onFailure();
                return;
            }
            // Passing false leaves an account linked elsewhere where it is; the refusal arrives as
            // an ordinary error.
            backend.LinkSocialAccount(
                result.accessToken, false,
                [onSuccess] {
                    if (onSuccess) onSuccess();
                },
                [onFailure](const vb::hosted::BackendError& error) {
                    vb::Log::Error("Error linking Facebook account: " + error.GenerateErrorReport());
                    if (onFailure) onFailure();
                });
        });
}

}  // namespace Pellow
