#pragma once
#include <functional>
#include <string>

#include "foundation/loading/ReloadGameReason.h"

namespace Pellow {

// Taking over another backend account leaves this device's account behind for good, so the player is
// asked first ("warning" / "reclaim-account-body"). OK runs onConfirm; closing or cancelling the popup
// runs onCancel (once). Without an interface to ask through, the answer is no.
void AskToReclaimAccount(std::function<void()> onConfirm, std::function<void()> onCancel);

// Links this save folder's device id to the account just signed in to, taking it from any other,
// then logs `linkedLog` and restarts the game as a recovered account. A failed link logs the error
// `failurePrefix` followed by the backend's report and ends there.
void LinkDeviceAndRestart(const std::string& linkedLog, const std::string& failurePrefix);

// The game restarts through the loading controller; tools and tests may take the request instead.
using GameRestart = std::function<void(ReloadGameReason)>;
void SetGameRestart(GameRestart restart);
void RestartGame(ReloadGameReason reason);

// The text with the access token, and any "access_token" value, replaced by "***".
std::string WithoutToken(std::string text, const std::string& token);

}  // namespace Pellow
