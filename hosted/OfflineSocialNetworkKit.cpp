/*
 * Runs each callback inside the call itself, before it returns, and skips an empty one, which
 * would otherwise throw std::bad_function_call.
 */
#include "hosted/OfflineSocialNetworkKit.h"

namespace vb::hosted {

void OfflineSocialNetworkKit::Init(std::function<void()> onInitComplete) {
    // Set first, so a callback that asks IsInitialized() already sees true.
    _initialized = true;
    if (onInitComplete) onInitComplete();
}

void OfflineSocialNetworkKit::LogInWithReadPermissions(const std::vector<std::string>&,
                                                       std::function<void(const SocialLoginResult&)> onResult) {
    if (onResult) onResult(SocialLoginResult{});
}

void OfflineSocialNetworkKit::Get(const std::string&, std::function<void(const SocialGraphResult&)> onResult) {
    if (onResult) onResult(SocialGraphResult{"no social-network client", Json(), nullptr});
}

}  // namespace vb::hosted
