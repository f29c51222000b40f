/*
 * Fills one list cell from a clan and opens that clan when pressed. SetData keeps the clan in
 * _pellowClan, and OnPressed later hands the same pointer to the ClanViewModel it brings to the
 * top of the view stack, so a press follows the last data set.
 */
#include "ui/clans/ClanCellView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/services/Service.h"
#include "foundation/utils/SharedGameConsts.h"
#include "ui/UISounds.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/clans/ClanBadge.h"
#include "ui/clans/ClanCellViewData.h"
#include "ui/clans/ClanViewModel.h"
#include "ui/clans/PlainText.h"

namespace Pellow {

VB_COMPONENT(ClanCellView);

void ClanCellView::Serialize(vb::FieldIO& io) {
    io("_clanName", _clanName);
    io("_clanDescription", _clanDescription);
    io("_clanMemberCount", _clanMemberCount);
    io("_clanBadge", _clanBadge);
    io("_button", _button);
}

void ClanCellView::Awake() {
    // A button that is already assigned wins; otherwise the one on this object is used.
    if (!_button) _button = GetComponent<vb::Button>();
    if (_button) {
        vb::Ref<ClanCellView> self(this);
        _button->onClick.AddListener([self] {
            if (self) self->OnPressed();
        });
    }
}

void ClanCellView::SetData(const ClanCellViewData& data) {
    _pellowClan = data.PellowClan;
    if (!_pellowClan) return;
    SetPlainText(_clanName.get(), _pellowClan->ClanName());
    SetPlainText(_clanDescription.get(), _pellowClan->ClanDescription());
    // The clan's members out of the most a clan can hold.
    if (_clanMemberCount)
        _clanMemberCount->SetText(std::to_string(_pellowClan->MemberCount()) + "/" + std::to_string(SharedGameConsts::MAX_CLAN_MEMEBERS));
    // No callback is passed, so the badge itself ignores presses and the cell's button handles
    // them.
    if (_clanBadge) _clanBadge->Init(_pellowClan->ClanBadgeConfig());
}

void ClanCellView::OnPressed() {
    auto* ui = ServiceLocator::Service<UIService>::Get();
    ViewStack* stack = ui ? ui->ViewStack() : nullptr;
    // If the service, the stack or the popup is missing, nothing opens, but the click still
    // sounds.
    if (auto* popup = stack ? stack->GetViewModelAndPushToTop<ClanViewModel>() : nullptr) popup->Show(_pellowClan);
    UISounds::Play("GenericClick", 1.0f);
}

}  // namespace Pellow
