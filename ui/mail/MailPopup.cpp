/*
 * Builds the mail list afresh on each Show: it filters and sorts the title data's messages, then
 * pairs them by position with a pool of boxes that is reused and grows from the template. Each box
 * looks after its own message from there, including opening the viewer. Closing goes through Hide,
 * and OnDisable then has the unread count redone, since messages may have been read meanwhile.
 */
#include "ui/mail/MailPopup.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/services/Service.h"
#include "online/social/SeenService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/TitleDataService.h"
#include "ui/mail/MailMessageBox.h"

namespace Pellow {

VB_COMPONENT(MailPopup);

void MailPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_mailScroller", _mailScroller);
    io("_noMailArea", _noMailArea);
    io("_mailBoxes", _mailBoxes);
    io("_messageBoxTemplate", _messageBoxTemplate);
    io("_closeButton", _closeButton);
}

void MailPopup::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { OnClosePressed(); });
}

// The comparison is strict: a message whose expiry equals the current time is still listed.
bool MailPopup::HasMailExpired(const PTDMailMessage& message) { return message.TimeExpires.Time < TimeService::TimeNow(); }

std::vector<MailMessageBox*> MailPopup::MailBoxes() const {
    std::vector<MailMessageBox*> out;
    for (const auto& b : _mailBoxes) out.push_back(b.get());
    return out;
}

void MailPopup::Show() {
    Popup::Show();
    std::vector<PTDMailMessage> shown;
    for (const PTDMailMessage& m : TitleDataService::PellowTitleData().Mail.Messages)
        if (!HasMailExpired(m)) shown.push_back(m);
    // The stable sort keeps messages with the same send time in title data order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const PTDMailMessage& a, const PTDMailMessage& b) { return a.TimeSent.Time < b.TimeSent.Time; });
    // Boxes that no longer exist are dropped first, because the loops below use each pooled box
    // without a null check.
    std::erase_if(_mailBoxes, [](const vb::Ref<MailMessageBox>& b) { return !b; });
    vb::Transform* holder = _mailScroller && _mailScroller->content() ? _mailScroller->content()->transform() : nullptr;
    // With three pooled boxes and five messages, the first three boxes are refilled and two are
    // made. If two messages remain at the next Show, the last three boxes are switched off.
    for (size_t k = 0; k < shown.size(); ++k) {
        if (k < _mailBoxes.size()) {
            _mailBoxes[k]->Init(shown[k]);
            _mailBoxes[k]->gameObject()->SetActive(true);
            continue;
        }
        // Without a template or a place to put new boxes, the list ends at the pooled ones.
        if (!_messageBoxTemplate || !holder) break;
        vb::GameObject* made = vb::Instantiate(_messageBoxTemplate->gameObject(), holder);
        auto* box = made ? made->GetComponent<MailMessageBox>() : nullptr;
        if (!box) break;
        box->Init(shown[k]);
        made->SetActive(true);
        _mailBoxes.emplace_back(box);
    }
    // Boxes left over from a longer list would show messages that are gone.
    for (size_t k = shown.size(); k < _mailBoxes.size(); ++k) _mailBoxes[k]->gameObject()->SetActive(false);
    if (_mailScroller) _mailScroller->gameObject()->SetActive(!shown.empty());
    if (_noMailArea) _noMailArea->SetActive(shown.empty());
}

void MailPopup::OnClosePressed() { Hide(); }

void MailPopup::OnDisable() {
    if (auto* seen = ServiceLocator::Service<SeenService>::Get()) seen->CalculateUnreadMail();
}

}  // namespace Pellow
