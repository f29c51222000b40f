/*
 * Each request is logged first and answered before the method returns, so a callback already finds
 * its own entry in the call list. An empty callback is skipped, but the call still counts.
 */
#include "hosted/FakeGameServices.h"

#include <sstream>

namespace vb::hosted {

FakeGameServices::~FakeGameServices() {
    // A fake that was never installed must not clear an instance someone else set.
    if (_installed) SetInstance(nullptr);
}

void FakeGameServices::Install() {
    SetInstance(this);
    _installed = true;
}

void FakeGameServices::SignIn(std::function<void(const GameServicesSignInResult&)> onResult) {
    calls.push_back("SignIn");
    if (onResult) onResult(signInResult);
}

void FakeGameServices::AuthenticateLocalUser(std::function<void(bool)> onResult) {
    calls.push_back("AuthenticateLocalUser");
    if (onResult) onResult(answer);
}

void FakeGameServices::ReportProgress(const std::string& achievementId, double progress,
                                      std::function<void(bool)> onResult) {
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000" and break matching
    // on the recorded text.
    std::ostringstream call;
    call << "ReportProgress " << achievementId << " " << progress;
    calls.push_back(call.str());
    if (onResult) onResult(answer);
}

void FakeGameServices::ReportScore(int64_t score, const std::string& leaderboardId,
                                   std::function<void(bool)> onResult) {
    calls.push_back("ReportScore " + leaderboardId + " " + std::to_string(score));
    if (onResult) onResult(answer);
}

}  // namespace vb::hosted
