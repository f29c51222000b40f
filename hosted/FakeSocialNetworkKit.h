#pragma once
#include <map>
#include <string>
#include <vector>

#include "hosted/SocialNetworkKit.h"

namespace vb::hosted {

// A social-network kit for tests: initialisation ends when the test says so (or at once), sign-ins
// answer the scripted result, requests answer from a table by query (else an error), and every call
// is recorded by name.
class FakeSocialNetworkKit : public SocialNetworkKit {
public:
    FakeSocialNetworkKit() = default;
    ~FakeSocialNetworkKit() override;
    FakeSocialNetworkKit(const FakeSocialNetworkKit&) = delete;
    FakeSocialNetworkKit& operator=(const FakeSocialNetworkKit&) = delete;

    // Makes this the kit the game talks to until it is destroyed.
    void Install();

    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override { calls.push_back("ActivateApp"); }
    // Answers `loginResult`; a token result also becomes the current token.
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> onResult) override;
    std::optional<std::string> CurrentAccessToken() const override { return currentToken; }
    void Get(const std::string& query, std::function<void(const SocialGraphResult&)> onResult) override;
    void LogOut() override;

    // Ends a held initialisation.
    void CompleteInit();
    int Count(const std::string& name) const;

    bool initialized = false;
    // An initialisation ends at once unless held.
    bool holdInit = false;
    SocialLoginResult loginResult;
    std::optional<std::string> currentToken;
    std::map<std::string, SocialGraphResult> answers;  // by query
    std::vector<std::string> lastPermissions;
    // Every call as "Name" or "Name query", in order.
    std::vector<std::string> calls;

private:
    bool _installed = false;
    std::vector<std::function<void()>> _pendingInit;
};

}  // namespace vb::hosted
