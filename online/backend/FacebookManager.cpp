/*
 * Answers sign-in requests with no client behind them: initialising just sets a flag on the next
 * frame, logging in writes a log line, and linking reports failure. The component registers itself
 * as a service in Awake and withdraws in OnDestroy.
 */
#include "online/backend/FacebookManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "ui/settings/SettingsToggleButton.h"

namespace Pellow {

VB_COMPONENT(FacebookManager);

using ServiceLocator::Service;

void FacebookManager::Awake() { Service<FacebookManager>::Register(this); }

void FacebookManager::OnDestroy() { Service<FacebookManager>::Unregister(this, true); }

vb::Routine FacebookManager::InitFacebook() {
    co_await vb::WaitForNextFrame();
    _initialised = true;
}

void FacebookManager::LoginWithPlayFabUsingFacebook() {
    vb::Log::Info("[FacebookManager] No social-network access token; not signing in");
}

// The success callback is unnamed because it is never called; callers must not wait for it.
vb::Routine FacebookManager::LinkAccountWithFacebook(std::function<void()>, std::function<void()> onFailure) {
    co_await vb::WaitForNextFrame();
    vb::Log::Info("[FacebookManager] No social-network client; the account is not linked");
    if (onFailure) onFailure();
}

void FacebookManager::LogoutWithFacebook(SettingsToggleButton* toggle) {
    // The flag is cleared even when no toggle is passed.
    isConnectedWithFacebook = false;
    if (toggle) toggle->ShowInActive();
}

}  // namespace Pellow
