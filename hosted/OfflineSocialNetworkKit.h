#pragma once
#include "hosted/SocialNetworkKit.h"

namespace vb::hosted {

// The kit of a build without a social-network client: it initialises at once, every sign-in ends
// cancelled without a token, and every request fails.
class OfflineSocialNetworkKit : public SocialNetworkKit {
public:
    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> onResult) override;
    std::optional<std::string> CurrentAccessToken() const override { return std::nullopt; }
    void Get(const std::string& query, std::function<void(const SocialGraphResult&)> onResult) override;
    void LogOut() override {}

private:
    bool _initialized = false;
};

}  // namespace vb::hosted
