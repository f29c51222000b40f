/*
 * Fetches suggested clans and switches between a spinner while waiting, the list on an answer and
 * a placeholder on failure. The first Show looks up the services, subscribes to changes of online
 * mode and prepares the scroller. Later shows, a return to online mode and the refresh button all
 * lead to RefreshSuggestedClans, which hands the clans to ClanScroller. The create button opens
 * its form on the main view stack, not on the tab's own.
 */
#include "ui/clans/FindClansViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/errors/PellowError.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "online/backend/NetworkService.h"
#include "online/social/ClansService.h"
#include "online/social/SuggestedClans.h"
#include "ui/UISounds.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/clans/ClanCreateViewModel.h"
#include "ui/clans/ClanScroller.h"

namespace Pellow {

VB_COMPONENT(FindClansViewModel);

using ServiceLocator::Service;

void FindClansViewModel::Serialize(vb::FieldIO& io) {
    io("_clanScroller", _clanScroller);
    io("_loadingClansSpinner", _loadingClansSpinner);
    io("_noSuggestedClansArea", _noSuggestedClansArea);
    io("_suggestedClansArea", _suggestedClansArea);
    io("_createClanButton", _createClanButton);
    io("_refreshButton", _refreshButton);
}

void FindClansViewModel::Awake() {
    ViewModel::Awake();
    if (_createClanButton) _createClanButton->onClick.AddListener([this] { OnCreateClanPressed(); });
    if (_refreshButton) _refreshButton->onClick.AddListener([this] { OnRefreshSuggestClansButtonPressed(); });
}

void FindClansViewModel::OnDestroy() {
    // The subscribed callback captures `this`, so it must not outlive the screen. A screen that
    // was never shown still has id 0 and skips this.
    if (_networkService && _onlineSubscription) _networkService->OnOnlineModeChanged.Unsubscribe(_onlineSubscription);
}

void FindClansViewModel::Show() {
    ViewModel::Show();
    // Runs once: a second subscription would overwrite the stored id, leaving the first with no id
    // to unsubscribe by, and each change of mode would be handled twice.
    if (!_initiated) {
        _loadingController = Service<LoadingController>::Get();
        _networkService = Service<NetworkService>::Get();
        if (_networkService)
            _onlineSubscription =
                _networkService->OnOnlineModeChanged.Subscribe(this, [this](bool on) { OnOnlineModeChanged(on); });
        _clansService = Service<ClansService>::Get();
        // Has to come before the first refresh, because ClanScroller::Refresh leaves its list
        // alone until Init has run.
        if (_clanScroller) _clanScroller->Init();
        _initiated = true;
    }
    const bool online = _networkService && _networkService->InOnlineMode();
    // A missing loading controller counts as not loading. Online without one refreshes; online
    // while it is loading does not.
    if (online && !(_loadingController && _loadingController->IsLoading())) RefreshSuggestedClans();
}

void FindClansViewModel::RefreshSuggestedClans() {
    // Each refresh starts from the same state, with only the spinner on, whichever area the
    // previous one left visible.
    if (_suggestedClansArea) _suggestedClansArea->SetActive(false);
    if (_loadingClansSpinner) _loadingClansSpinner->SetActive(true);
    if (_noSuggestedClansArea) _noSuggestedClansArea->SetActive(false);
    // This method is public and can be called before the first Show has looked the service up.
    if (!_clansService) _clansService = Service<ClansService>::Get();
    SuggestedClans* suggestions = _clansService ? _clansService->SuggestedClans() : nullptr;
    if (!suggestions) {
        // No request will be sent, so no callback will end the wait; the placeholder replaces the
        // spinner here.
        if (_noSuggestedClansArea) _noSuggestedClansArea->SetActive(true);
        if (_loadingClansSpinner) _loadingClansSpinner->SetActive(false);
        return;
    }
    vb::Ref<FindClansViewModel> self(this);
    suggestions->GetSuggestedClans(
        [self](const std::vector<PellowClanPtr>& clans) {
            if (!self) return;
            if (self->_loadingClansSpinner) self->_loadingClansSpinner->SetActive(false);
            if (self->_suggestedClansArea) self->_suggestedClansArea->SetActive(true);
            if (self->_clanScroller) self->_clanScroller->Refresh(clans);
        },
        [self](const PellowError&) {
            if (!self) return;
            // The list area was switched off when the refresh began, so the placeholder alone
            // remains once the spinner goes.
            if (self->_noSuggestedClansArea) self->_noSuggestedClansArea->SetActive(true);
            if (self->_loadingClansSpinner) self->_loadingClansSpinner->SetActive(false);
        });
}

void FindClansViewModel::OnOnlineModeChanged(bool enabled) {
    // Going offline changes nothing here: clans already listed stay on screen.
    if (enabled) RefreshSuggestedClans();
}

void FindClansViewModel::OnCreateClanPressed() {
    auto* ui = Service<UIService>::Get();
    ViewStack* stack = ui ? ui->ViewStack() : nullptr;
    // The form is raised to the top of the stack before it is shown; without a UI service, stack
    // or form this step is skipped.
    if (auto* form = stack ? stack->GetViewModelAndPushToTop<ClanCreateViewModel>() : nullptr) form->Show();
    UISounds::Play("GenericPopup");
}

void FindClansViewModel::OnRefreshSuggestClansButtonPressed() {
    UISounds::Play("GenericWhoosh");
    RefreshSuggestedClans();
}

}  // namespace Pellow
