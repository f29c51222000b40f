/*
 * Shows one clan in a popup and sends the request to join it. Show(clan) has to come first,
 * because it stores the clan and looks up the services that OnJoinClan uses. A successful join
 * passes the stored clan to ClansTabViewModel, which opens its chat, and then hides the popup; a
 * failed one reports the error and leaves the popup open.
 */
#include "ui/clans/ClanViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/errors/PellowError.h"
#include "foundation/services/Service.h"
#include "online/social/ClansService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/clans/ClanBadge.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/clans/PlainText.h"

namespace Pellow {

VB_COMPONENT(ClanViewModel);

using ServiceLocator::Service;

void ClanViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_clanName", _clanName);
    io("_clanDescription", _clanDescription);
    io("_clanBadge", _clanBadge);
    io("_joinButton", _joinButton);
    io("_closeButton", _closeButton);
}

void ClanViewModel::Awake() {
    Popup::Awake();
    if (_joinButton) _joinButton->onClick.AddListener([this] { OnJoinClan(); });
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
}

void ClanViewModel::Show(PellowClanPtr clan) {
    Popup::Show();
    // The parameter is empty after the move, so everything below reads the member.
    _pellowClan = std::move(clan);
    _clansService = Service<ClansService>::Get();
    _uiManager = Service<UIService>::Get();
    // The popup is already open here and keeps its earlier texts, but the stored null makes
    // OnJoinClan return at once.
    if (!_pellowClan) return;
    SetPlainText(_clanName.get(), _pellowClan->ClanName());
    SetPlainText(_clanDescription.get(), _pellowClan->ClanDescription());
    if (_clanBadge) _clanBadge->Init(_pellowClan->ClanBadgeConfig());
}

void ClanViewModel::OnJoinClan() {
    if (!_pellowClan || !_clansService) return;
    if (_uiManager) _uiManager->ShowSpinner();
    vb::Ref<ClanViewModel> self(this);
    _clansService->JoinClan(
        _pellowClan->ClanID(),
        [self] {
            if (!self) return;
            UIService* ui = self->_uiManager;
            // Hidden before the tab is looked up, so a missing stack or tab cannot leave the
            // spinner on screen.
            if (ui) ui->HideSpinner();
            ViewStack* stack = ui ? ui->ViewStack() : nullptr;
            if (auto* tab = stack ? stack->GetViewModel<ClansTabViewModel>() : nullptr) tab->OpenClanChat(self->_pellowClan);
            self->Hide();
        },
        [self](const PellowError& error) {
            if (!self || !self->_uiManager) return;
            self->_uiManager->HideSpinner();
            self->_uiManager->ShowErrorPopup("Error", "Could not apply to the clan at this time. Error = " + error.ToString());
        });
}

}  // namespace Pellow
