/*
 * Fills one entry of the mail list and keeps its look in step with the player's records. Init
 * stores the message, sets the texts and gift boxes, and ends in Refresh, which works out the read
 * and claimed state anew from MailTexts. A press opens the stored message in ViewMailPopup and
 * leaves a callback there that runs Refresh again on closing.
 */
#include "ui/mail/MailMessageBox.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/records/PlayerData.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/mail/MailTexts.h"
#include "ui/mail/ViewMailPopup.h"
#include "ui/rewards/RewardBox.h"

namespace Pellow {

VB_COMPONENT(MailMessageBox);

using ServiceLocator::Service;

void MailMessageBox::Serialize(vb::FieldIO& io) {
    io("_colorUnread", _colorUnread);
    io("_colorRead", _colorRead);
    io("_rewardBoxes", _rewardBoxes);
    io("_titleText", _titleText);
    io("_messageText", _messageText);
    io("_timeSentText", _timeSentText);
    io("_newBadge", _newBadge);
}

void MailMessageBox::Awake() {
    _bgImage = GetComponent<vb::Image>();
    if (auto* button = GetComponent<vb::Button>()) button->onClick.AddListener([this] { OnOpenPressed(); });
}

std::vector<RewardBox*> MailMessageBox::RewardBoxes() const {
    std::vector<RewardBox*> out;
    // Empty slots stay in the result as null, so its indexes match _rewardBoxes.
    for (const auto& b : _rewardBoxes) out.push_back(b.get());
    return out;
}

void MailMessageBox::Init(const PTDMailMessage& message) {
    // A copy is kept because MailPopup passes an element of a list that ends with its Show.
    _pddMailMessage = message;
    _profileService = Service<ProfileService>::Get();
    // MailPopup calls Init on a new box before switching it on, so Awake may not have run yet.
    if (!_bgImage) _bgImage = GetComponent<vb::Image>();
    if (_titleText) _titleText->SetText(MailTexts::Translated(message.Title));
    if (_messageText) _messageText->SetText(MailTexts::Translated(message.Message));
    if (_timeSentText) _timeSentText->SetText(MailTexts::TimeSent(message));
    // Boxes are reused for other messages; without this a one-gift message could still show the
    // second gift of the one before.
    for (const auto& b : _rewardBoxes)
        if (b) b->gameObject()->SetActive(false);
    const bool claimed = MailTexts::GiftsClaimed(message);
    if (message.Gifts)
        for (size_t i = 0; i < message.Gifts->size() && i < _rewardBoxes.size(); ++i) {
            // Gift i belongs to box i, so an empty slot drops its gift rather than moving it
            // along.
            if (!_rewardBoxes[i]) continue;
            _rewardBoxes[i]->Init((*message.Gifts)[i], claimed, RewardBox::Mode::Simple);
            _rewardBoxes[i]->gameObject()->SetActive(true);
        }
    Refresh();
}

void MailMessageBox::Refresh() {
    if (!_pddMailMessage) return;
    PlayerData* player = MailTexts::Player();
    // While the player's records are not held, the message counts as unread.
    const bool read = player && player->ReadMailMessages.count(_pddMailMessage->UID.value_or(""));
    if (_newBadge) _newBadge->SetActive(!read);
    if (MailTexts::GiftsClaimed(*_pddMailMessage))
        for (const auto& b : _rewardBoxes)
            if (b) b->SetVisualsClaimed();
    if (_bgImage) _bgImage->SetColor(read ? _colorRead : _colorUnread);
}

void MailMessageBox::OnOpenPressed() {
    if (!_pddMailMessage) {
        vb::Log::Error("The _pddMailMessage  is null");
        return;
    }
    auto* ui = Service<UIService>::Get();
    ViewMailPopup* viewer = ui && ui->ViewStack() ? ui->ViewStack()->GetViewModelAndPushToTop<ViewMailPopup>() : nullptr;
    if (viewer) {
        // The viewer may outlast this box, so the callback checks the reference before it
        // refreshes.
        vb::Ref<MailMessageBox> self = this;
        viewer->Show(*_pddMailMessage, [self] {
            if (self) self->Refresh();
        });
    }
    UISounds::Play("OpenMessage");
}

}  // namespace Pellow
