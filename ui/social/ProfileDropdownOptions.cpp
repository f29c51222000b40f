/*
 * Offers report, block and remove for one stored player by pushing a separate popup for each onto
 * the view stack. Init stores the profile and decides which buttons show; the click handlers wired
 * in Awake pass that profile to the shared Open template and then deactivate this panel.
 */
#include "ui/social/ProfileDropdownOptions.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/social/BlockPlayerViewModel.h"
#include "ui/social/RemoveFriendViewModel.h"
#include "ui/social/ReportViewModel.h"

namespace Pellow {

VB_COMPONENT(ProfileDropdownOptions);

namespace {
vb::GameObject* ObjectOf(const vb::Ref<vb::Button>& button) { return button ? button->gameObject() : nullptr; }
// T must be a view model whose Show takes the profile. When the UI service, the stack or the popup
// is null, nothing opens and no error is raised.
template <class T>
void Open(const std::shared_ptr<PellowProfile>& profile) {
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    if (auto* popup = stack ? stack->GetViewModelAndPushToTop<T>() : nullptr) popup->Show(profile);
}
}  // namespace

void ProfileDropdownOptions::Serialize(vb::FieldIO& io) {
    io("_removeFriendButton", _removeFriendButton);
    io("_reportPlayerButton", _reportPlayerButton);
    io("_blockPlayerButton", _blockPlayerButton);
}

void ProfileDropdownOptions::Awake() {
    if (_removeFriendButton) _removeFriendButton->onClick.AddListener([this] { RemoveFriendButton(); });
    if (_reportPlayerButton) _reportPlayerButton->onClick.AddListener([this] { ReportButton(); });
    if (_blockPlayerButton) _blockPlayerButton->onClick.AddListener([this] { BlockButton(); });
}

vb::GameObject* ProfileDropdownOptions::RemoveFriendObject() const { return ObjectOf(_removeFriendButton); }
vb::GameObject* ProfileDropdownOptions::ReportObject() const { return ObjectOf(_reportPlayerButton); }
vb::GameObject* ProfileDropdownOptions::BlockObject() const { return ObjectOf(_blockPlayerButton); }

void ProfileDropdownOptions::Init(std::shared_ptr<PellowProfile> profile, vb::GameObject* buttonObject) {
    _pellowProfile = std::move(profile);
    // Both are switched on before the null check, so they show even without a profile.
    if (ReportObject()) ReportObject()->SetActive(true);
    if (BlockObject()) BlockObject()->SetActive(true);
    if (!_pellowProfile) return;
    const PlayerFriend* data = _pellowProfile->GetPlayerFriend();
    // No friend entry, or a status such as Pending, hides the button: only a confirmed friend can
    // be removed.
    if (RemoveFriendObject()) RemoveFriendObject()->SetActive(data && data->Status() == FriendStatus::Friend);
    // Set in both directions, because a button hidden for the player's own profile must come back
    // for the next player.
    if (buttonObject) buttonObject->SetActive(!_pellowProfile->IsOurProfile());
}

void ProfileDropdownOptions::ReportButton() {
    Open<ReportViewModel>(_pellowProfile);
    gameObject()->SetActive(false);
}

void ProfileDropdownOptions::BlockButton() {
    Open<BlockPlayerViewModel>(_pellowProfile);
    gameObject()->SetActive(false);
}

void ProfileDropdownOptions::RemoveFriendButton() {
    Open<RemoveFriendViewModel>(_pellowProfile);
    gameObject()->SetActive(false);
}

}  // namespace Pellow
