/*
 * Hands out whichever game services were set, and otherwise an offline object that refuses what it
 * is asked. The offline answers run inside the call itself, so a callback has finished before the
 * request returns; an empty callback is skipped.
 */
#include "hosted/GameServices.h"

namespace vb::hosted {

namespace {
GameServices*& Current() {
    static GameServices* current = nullptr;
    return current;
}
}  // namespace

GameServices& GameServices::Instance() {
    static OfflineGameServices offline;
    return Current() ? *Current() : offline;
}

// The pointer is only borrowed: whoever sets it keeps the object alive.
void GameServices::SetInstance(GameServices* services) { Current() = services; }

void OfflineGameServices::SignIn(std::function<void(const GameServicesSignInResult&)> onResult) {
    if (onResult) onResult(GameServicesSignInResult{});
}

void OfflineGameServices::AuthenticateLocalUser(std::function<void(bool)> onResult) {
    if (onResult) onResult(false);
}

void OfflineGameServices::ReportProgress(const std::string&, double, std::function<void(bool)> onResult) {
    if (onResult) onResult(false);
}

void OfflineGameServices::ReportScore(int64_t, const std::string&, std::function<void(bool)> onResult) {
    if (onResult) onResult(false);
}

}  // namespace vb::hosted
