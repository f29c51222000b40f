/*
 * Fills a clan header from a clan record and runs the leave request behind its dropdown. Awake
 * wires the button that opens the dropdown and Start looks up the services; Init uses neither
 * service, so it does not depend on Start. A successful leave switches the ClansTabViewModel found
 * on the main view stack to its clan finder, and a failed one shows an error.
 */
#include "ui/clans/ClanInfoArea.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "foundation/errors/PellowError.h"
#include "foundation/services/Service.h"
#include "online/social/ClansService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/clans/ClanBadge.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/clans/PlainText.h"
#include "ui/widgets/UIDropdownButton.h"

namespace Pellow {

VB_COMPONENT(ClanInfoArea);

using ServiceLocator::Service;

void ClanInfoArea::Serialize(vb::FieldIO& io) {
    io("_clanBadge", _clanBadge);
    io("_clanNameText", _clanNameText);
    io("_clanDescriptionText", _clanDescriptionText);
    io("_clanDropdown", _clanDropdown);
    io("_dropdownButton", _dropdownButton);
}

void ClanInfoArea::Awake() {
    if (_dropdownButton && _clanDropdown) {
        // The listener holds its own reference to the dropdown instead of `this`, and tests it at
        // each press.
        vb::Ref<UIDropdownButton> dropdown(_clanDropdown.get());
        _dropdownButton->onClick.AddListener([dropdown] {
            if (dropdown) dropdown->OnPressed();
        });
    }
}

void ClanInfoArea::Start() {
    _clansService = Service<ClansService>::Get();
    _uiManager = Service<UIService>::Get();
}

void ClanInfoArea::Init(const PellowClanPtr& clan) {
    // A null clan leaves the earlier texts, badge and dropdown entries in place.
    if (!clan) return;
    SetPlainText(_clanNameText.get(), clan->ClanName());
    SetPlainText(_clanDescriptionText.get(), clan->ClanDescription());
    if (_clanBadge) _clanBadge->Init(clan->ClanBadgeConfig());
    if (!_clanDropdown) return;
    _clanDropdown->Init();
    _clanDropdown->ShowButton(vb::Localization::Get("info"), UIButton::Color::Grey, nullptr);
    _clanDropdown->ShowButton(vb::Localization::Get("report"), UIButton::Color::Red, nullptr);
    vb::Ref<ClanInfoArea> self(this);
    _clanDropdown->ShowButton(vb::Localization::Get("leave"), UIButton::Color::Orange, [self] {
        if (self) self->OnLeaveClanPressed();
    });
}

void ClanInfoArea::OnLeaveClanPressed() {
    // The leave entry can exist before Start has run, so services that are still null are looked
    // up here.
    if (!_clansService) _clansService = Service<ClansService>::Get();
    if (!_uiManager) _uiManager = Service<UIService>::Get();
    if (_uiManager) _uiManager->ShowSpinner();
    vb::Log::Info("LEAVE CLAN PRESSED");
    if (!_clansService) {
        // The spinner is already up at this point, and no callback will follow to take it down.
        if (_uiManager) _uiManager->HideSpinner();
        return;
    }
    vb::Ref<ClanInfoArea> self(this);
    _clansService->LeaveClan(
        [self] {
            // With no UI service the spinner was never shown, so nothing is left to hide.
            if (!self || !self->_uiManager) return;
            ViewStack* stack = self->_uiManager->ViewStack();
            // A missing stack or tab skips only the switch of screens; the spinner is still hidden
            // below.
            if (auto* tab = stack ? stack->GetViewModel<ClansTabViewModel>() : nullptr) tab->OpenFindClans();
            self->_uiManager->HideSpinner();
        },
        [self](const PellowError&) {
            if (!self || !self->_uiManager) return;
            self->_uiManager->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get("could-not-leave-clan"));
            self->_uiManager->HideSpinner();
        });
}

}  // namespace Pellow
