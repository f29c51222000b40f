/*
 * Reclaims the backend account that a Google Games account is already linked to, and forwards
 * achievements and scores to GameServices. The reclaim is a chain in which each step starts from
 * the success of the one before: the player's yes, the backend login, the forced link, then the
 * device link and restart. A failed step is logged and ends the chain. With _socialFeaturesEnabled
 * off, the GameServices calls are skipped silently.
 */
#include "online/backend/GoogleManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "hosted/GameServices.h"
#include "online/backend/AccountReclaim.h"
#include "online/backend/ProfileService.h"

namespace Pellow {

VB_COMPONENT(GoogleManager);

using ServiceLocator::Service;
using vb::hosted::GameBackend;
using vb::hosted::GameServices;

namespace {
const char* TrueOrFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void GoogleManager::Awake() {
    Service<GoogleManager>::Register(this);
    _profileService = Service<ProfileService>::Get();
}

void GoogleManager::OnDestroy() { Service<GoogleManager>::Unregister(this, true); }

// The signed-in flag is set even when social features are off; only the Google Games
// authentication depends on them.
void GoogleManager::SignedIn() {
    _isLoggedInWithGoogle = true;
    if (!_socialFeaturesEnabled) return;
    GameServices::Instance().AuthenticateLocalUser([](bool success) {
        if (success)
            vb::Log::Info("Authentication with Google Games successful");
        else
            vb::Log::Error("Failed to authenticate Google Games");
    });
}

// Returns as soon as the question is put. The code is copied into the callback because the answer
// may come much later, when the caller's string is gone.
void GoogleManager::GetLinkedGoogleAccountFromPlayFab(const std::string& serverAuthCode) {
    vb::Log::Info("This Google Games account is already linked to another account, which will be reclaimed");
    vb::Ref<GoogleManager> self(this);
    AskToReclaimAccount(
        [self, serverAuthCode] {
            if (self) self->SignInAsLinkedAccount(serverAuthCode);
        },
        [] { vb::Log::Info("The player keeps this account; the Google Games account stays with the other one"); });
}

void GoogleManager::SignInAsLinkedAccount(const std::string& serverAuthCode) {
    vb::Ref<GoogleManager> self(this);
    GameBackend::Instance().LoginWithGoogleAccount(
        serverAuthCode,
        [self, serverAuthCode] {
            if (self) self->OnGooglePlayfabAuthComplete(serverAuthCode);
        },
        [](const vb::hosted::BackendError& error) { vb::Log::Error("Playfab error: " + error.GenerateErrorReport()); });
}

// Runs as the account just logged in to, so the forced link (true) moves the Google Games account
// to it. The device id follows only if that succeeds, so a failed link causes no restart.
void GoogleManager::OnGooglePlayfabAuthComplete(const std::string& serverAuthCode) {
    vb::Log::Info("Signed in to playfab with Google Games");
    GameBackend::Instance().LinkGameServicesAccount(
        serverAuthCode, true,
        [] { LinkDeviceAndRestart("Linked this device to the reclaimed account", "Failed to link device ID to playfab account"); },
        [](const vb::hosted::BackendError& error) {
            vb::Log::Error("Error linking Google Games account: " + error.GenerateErrorReport());
        });
}

void GoogleManager::ReportAchievementProgress(const std::string& achievementId, double progress) {
    if (!_socialFeaturesEnabled) return;
    // The outcome is only logged; a failed report isn't retried or passed back to the caller.
    GameServices::Instance().ReportProgress(achievementId, progress, [](bool success) {
        vb::Log::Info(std::string("updated achievement result: ") + TrueOrFalse(success));
    });
}

void GoogleManager::ReportLeaderboardScore(const std::string& leaderboardId, int64_t score) {
    if (!_socialFeaturesEnabled) return;
    GameServices::Instance().ReportScore(score, leaderboardId, [](bool success) {
        vb::Log::Info(std::string("updated leaderboard entry: ") + TrueOrFalse(success));
    });
}

void GoogleManager::ShowLeaderboard() {
    if (_socialFeaturesEnabled) GameServices::Instance().ShowLeaderboardUI();
}

void GoogleManager::ShowAchievements() {
    if (_socialFeaturesEnabled) GameServices::Instance().ShowAchievementsUI();
}

}  // namespace Pellow
