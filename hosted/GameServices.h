#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vb::hosted {

// How a sign-in to the platform's game services ended: with a server code for the game backend,
// cancelled by the player, or with an error (its text).
struct GameServicesSignInResult {
    enum class Outcome { Code, Cancelled, Error };
    Outcome outcome = Outcome::Cancelled;
    std::string serverAuthCode;
    std::string error;
};

// The platform's game services: the player's sign-in, the local user's authentication, achievement
// progress, leaderboard scores and their screens. Every answer comes on the main thread. The program
// ships without game services: a sign-in ends cancelled, authentication and reports answer no, and
// the screens open nothing.
class GameServices {
public:
    virtual ~GameServices() = default;

    virtual void SignIn(std::function<void(const GameServicesSignInResult&)> onResult) = 0;
    virtual void AuthenticateLocalUser(std::function<void(bool success)> onResult) = 0;
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool success)> onResult) = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             std::function<void(bool success)> onResult) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;

    // The game services the game talks to: none (the offline ones) unless others were set.
    static GameServices& Instance();
    // Nothing: back to none.
    static void SetInstance(GameServices* services);
};

// A build without game services.
class OfflineGameServices : public GameServices {
public:
    void SignIn(std::function<void(const GameServicesSignInResult&)> onResult) override;
    void AuthenticateLocalUser(std::function<void(bool)> onResult) override;
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> onResult) override;
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> onResult) override;
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}
};

}  // namespace vb::hosted
