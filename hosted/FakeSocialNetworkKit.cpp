/*
 * Sign-ins and requests answer inside the call itself, from public fields the test fills
 * beforehand; a held Init instead queues its callback until CompleteInit. Calls are logged before
 * their callback runs, so Count already includes them there.
 */
#include "hosted/FakeSocialNetworkKit.h"

namespace vb::hosted {

FakeSocialNetworkKit::~FakeSocialNetworkKit() {
    // A kit that was never installed leaves the current instance alone.
    if (_installed) SetInstance(nullptr);
}

void FakeSocialNetworkKit::Install() {
    SetInstance(this);
    _installed = true;
}

void FakeSocialNetworkKit::Init(std::function<void()> onInitComplete) {
    calls.push_back("Init");
    _pendingInit.push_back(std::move(onInitComplete));
    if (!holdInit) CompleteInit();
}

void FakeSocialNetworkKit::CompleteInit() {
    initialized = true;
    // Emptied before the loop, so a callback may call Init again without changing the list being
    // walked.
    auto pending = std::move(_pendingInit);
    _pendingInit.clear();
    for (auto& done : pending)
        if (done) done();
}

void FakeSocialNetworkKit::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                    std::function<void(const SocialLoginResult&)> onResult) {
    calls.push_back("LogInWithReadPermissions");
    lastPermissions = permissions;
    // Set before the callback, which can then read it; an empty token keeps the previous one.
    if (loginResult.outcome == SocialLoginResult::Outcome::Token && !loginResult.accessToken.empty())
        currentToken = loginResult.accessToken;
    if (onResult) onResult(loginResult);
}

void FakeSocialNetworkKit::Get(const std::string& query, std::function<void(const SocialGraphResult&)> onResult) {
    calls.push_back("Get " + query);
    if (!onResult) return;
    auto it = answers.find(query);
    onResult(it != answers.end() ? it->second : SocialGraphResult{"unknown request", Json(), nullptr});
}

void FakeSocialNetworkKit::LogOut() {
    calls.push_back("LogOut");
    currentToken.reset();
}

int FakeSocialNetworkKit::Count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls)
        if (c == name || c.rfind(name + " ", 0) == 0) ++n;
    return n;
}

}  // namespace vb::hosted
