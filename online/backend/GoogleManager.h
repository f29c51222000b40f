#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class ProfileService;

// The platform's game services: whether the player signed in, the local user's authentication,
// achievements and leaderboards with their screens, and the backend sign-in with a game-services
// server code, which takes over the backend account already linked to it (after the player agreed).
// Talks to the platform through vb::hosted::GameServices. Registered as a service while it lives.
class GoogleManager : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // The player signed in; with social features on, the local user is authenticated too.
    void SignedIn();
    // Asks the player, then signs in as the backend account linked to the game-services account.
    void GetLinkedGoogleAccountFromPlayFab(const std::string& serverAuthCode);
    // Links the game-services account and this device to the account signed in to, then restarts.
    void OnGooglePlayfabAuthComplete(const std::string& serverAuthCode);
    void ReportAchievementProgress(const std::string& achievementId, double progress);
    void ReportLeaderboardScore(const std::string& leaderboardId, int64_t score);
    void ShowLeaderboard();
    void ShowAchievements();

    bool IsLoggedInWithGoogle() const { return _isLoggedInWithGoogle; }
    bool SocialFeaturesEnabled() const { return _socialFeaturesEnabled; }
    void SetSocialFeaturesEnabled(bool on) { _socialFeaturesEnabled = on; }

private:
    void SignInAsLinkedAccount(const std::string& serverAuthCode);

    bool _isLoggedInWithGoogle = false;
    vb::Ref<ProfileService> _profileService;
    bool _socialFeaturesEnabled = true;
};

}  // namespace Pellow
