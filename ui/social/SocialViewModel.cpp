/*
 * Drives the social main tab: each time it becomes visible it shows the sub-tab menu and matches
 * the offline panel to the network state. Show and OnEnable both lead to Refresh, which looks up
 * its services and subscribes on the first run only. From then on the online mode event moves the
 * panel between refreshes, and OnDestroy ends both subscriptions.
 */
#include "ui/social/SocialViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/social/SocialTabMenu.h"

namespace Pellow {

VB_COMPONENT(SocialViewModel);

using ServiceLocator::Service;

void SocialViewModel::Serialize(vb::FieldIO& io) {
    io("_tabMenu", _tabMenu);
    io("_offlinePanel", _offlinePanel);
}

void SocialViewModel::Awake() {
    ViewModel::Awake();
    _gameController = Service<GameController>::Get();
    if (_gameController) _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
}

void SocialViewModel::OnDestroy() {
    // An id of 0 stands for no subscription, so a screen destroyed before its first Refresh skips
    // the network part.
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    if (_networkService && _onlineSubscription) _networkService->OnOnlineModeChanged.Unsubscribe(_onlineSubscription);
}

void SocialViewModel::OnEnable() { Refresh(); }

void SocialViewModel::Show() {
    // Switching the object on runs Refresh through OnEnable; a screen already on refreshes here.
    if (gameObject()->activeInHierarchy())
        Refresh();
    else
        ViewModel::Show();
}

void SocialViewModel::Refresh() {
    if (!_initiated) {
        _uiManager = Service<UIService>::Get();
        _profileService = Service<ProfileService>::Get();
        _networkService = Service<NetworkService>::Get();
        // Belongs inside the first-run block: Refresh runs at every showing and would otherwise
        // add another handler each time.
        if (_networkService)
            _onlineSubscription =
                _networkService->OnOnlineModeChanged.Subscribe(this, [this](bool on) { OnOnlineModeChanged(on); });
        _initiated = true;
    }
    if (_tabMenu) _tabMenu->Show();
    // The event tells only of changes, so the current mode is read here. A missing network service
    // counts as offline and shows the panel.
    ShowOfflinePanel(!(_networkService && _networkService->InOnlineMode()));
}

void SocialViewModel::ShowOfflinePanel(bool show) {
    if (_offlinePanel) _offlinePanel->SetActive(show);
}

void SocialViewModel::OnOnlineModeChanged(bool enabled) { ShowOfflinePanel(!enabled); }

// The tab keeps its sub-tab and screens across a reset.
void SocialViewModel::OnReset() {}

}  // namespace Pellow
