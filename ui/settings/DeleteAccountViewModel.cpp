/*
 * Guards account deletion behind a countdown and a login check, then sends the backend requests
 * and restarts the game on success. Show() starts the countdown through Init(), and its routine
 * enables the confirm button, whose click runs OnDeleteAccount(). The replies arrive through
 * callbacks, which either show an error or hide the popup and restart. The _restarting flag, set
 * by Restart(), blocks further requests and silences late replies.
 */
#include "ui/settings/DeleteAccountViewModel.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"

namespace Pellow {

VB_COMPONENT(DeleteAccountViewModel);

using ServiceLocator::Service;

void DeleteAccountViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_confirmButton", _confirmButton);
    io("_closeButton", _closeButton);
    io("_countdownText", _countdownText);
    io("_deleteTimeMax", _deleteTimeMax);
}

void DeleteAccountViewModel::Awake() {
    Popup::Awake();
    if (_confirmButton) _confirmButton->onClick.AddListener([this] { OnDeleteAccount(); });
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
}

void DeleteAccountViewModel::Show() {
    Popup::Show();
    Init();
}

// Stopping the routine keeps a closed popup from counting on and unlocking the button unseen.
void DeleteAccountViewModel::Hide() {
    Popup::Hide();
    if (vb::IsRunning(_timer)) vb::StopRoutine(_timer);
    _timer = {};
}

namespace {
// Rounds to the nearest whole second, so 4.5 reads as 5 and 4.4 as 4.
std::string Whole(float seconds) { return std::to_string(static_cast<int>(std::lround(seconds))); }
}  // namespace

void DeleteAccountViewModel::Init() {
    if (_confirmButton) _confirmButton->SetInteractable(false);
    if (_countdownText) _countdownText->SetText("(" + Whole(_deleteTimeMax) + ") " + vb::Localization::Get("delete"));
    _currentTime = 0;
    // A second Show() must not leave two routines advancing the same _currentTime.
    if (vb::IsRunning(_timer)) vb::StopRoutine(_timer);
    _timer = vb::StartRoutine(this, StartTimer());
}

vb::Routine DeleteAccountViewModel::StartTimer() {
    while (_currentTime <= _deleteTimeMax) {
        const float dt = vb::Time::deltaTime();
        _timeRemaining = _deleteTimeMax - (_currentTime + dt);
        _currentTime += dt;
        if (_countdownText) _countdownText->SetText("(" + Whole(_timeRemaining) + ") " + vb::Localization::Get("delete"));
        if (_currentTime < _deleteTimeMax) {
            co_await vb::WaitForNextFrame();
            continue;
        }
        if (_confirmButton) _confirmButton->SetInteractable(true);
        if (_countdownText) _countdownText->SetText(vb::Localization::Get("delete"));
        break;
    }
    _timer = {};
}

void DeleteAccountViewModel::ShowDeleteError(const std::string& error) {
    auto* ui = Service<UIService>::Get();
    if (!ui) return;
    // The spinner goes down before the error popup opens; without a UI service the error is not
    // shown at all.
    ui->HideSpinner();
    std::string body = vb::Localization::Get("delete-account-error-body");
    if (!error.empty()) body += " " + error;
    ui->ShowErrorPopup(vb::Localization::Get("error"), body);
}

void DeleteAccountViewModel::Restart() {
    _restarting = true;
    if (_restart) {
        _restart(ReloadGameReason::DeletedAccount);
    } else if (auto* loading = Service<LoadingController>::Get()) {
        loading->UnloadAllScenesAndRestart(ReloadGameReason::DeletedAccount);
    } else {
        vb::Log::Error("[DeleteAccountViewModel] No loading controller to restart the game");
    }
}

void DeleteAccountViewModel::OnDeleteAccount() {
    if (_restarting) return;
    auto* ui = Service<UIService>::Get();
    if (ui) ui->ShowSpinner();
    // Without a login no request is sent, and the player gets the general error text.
    if (!vb::hosted::GameBackend::Instance().IsLoggedIn()) {
        if (ui) {
            ui->HideSpinner();
            ui->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get("delete-account-error-body"));
        }
        return;
    }
    auto* profile = Service<ProfileService>::Get();
    // The remote side keeps no state of its own: without the profile service a local one serves.
    static ProfileRemote standalone;
    ProfileRemote& remote = profile ? profile->ProfileRemote() : standalone;
    vb::Ref<DeleteAccountViewModel> self(this);
    // A reply that comes once the restart has begun (or after the popup is gone) changes nothing.
    auto live = [self] { return self && !self->_restarting; };
    remote.UnlinkDevice(nullptr, [self, live](const std::string& error) {
        if (live()) self->ShowDeleteError(error);
    });
    // Sent without waiting for the unlink's reply; only this request's success callback leads to
    // the restart.
    remote.DeleteAccount(
        ClientPlayerInfo::MasterPlayerID(),
        [self, live] {
            if (!live()) return;
            if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
            self->Hide();
            self->Restart();
        },
        [self, live](const std::string& error) {
            if (live()) self->ShowDeleteError(error);
        });
}

}  // namespace Pellow
