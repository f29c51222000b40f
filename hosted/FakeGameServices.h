#pragma once
#include <string>
#include <vector>

#include "hosted/GameServices.h"

namespace vb::hosted {

// Game services for tests: a sign-in answers the scripted result, the other calls answer `answer`,
// and every call is recorded ("SignIn", "AuthenticateLocalUser", "ReportProgress id 0.5",
// "ReportScore board 12", "ShowAchievementsUI", "ShowLeaderboardUI").
class FakeGameServices : public GameServices {
public:
    FakeGameServices() = default;
    ~FakeGameServices() override;
    FakeGameServices(const FakeGameServices&) = delete;
    FakeGameServices& operator=(const FakeGameServices&) = delete;

    // Makes these the game services the game talks to until destroyed.
    void Install();

    void SignIn(std::function<void(const GameServicesSignInResult&)> onResult) override;
    void AuthenticateLocalUser(std::function<void(bool)> onResult) override;
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> onResult) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> onResult) override;
    void ShowAchievementsUI() override { calls.push_back("ShowAchievementsUI"); }
    void ShowLeaderboardUI() override { calls.push_back("ShowLeaderboardUI"); }

    GameServicesSignInResult signInResult;
    bool answer = true;
    std::vector<std::string> calls;

private:
    bool _installed = false;
};

}  // namespace vb::hosted
