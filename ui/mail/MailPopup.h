#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/titledata/PTDMailMessage.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class GameObject;
class ScrollRect;
}  // namespace vb

namespace Pellow {

class MailMessageBox;

// The mail list: the title data's messages that have not expired, oldest first, one box each (boxes
// are made from the template as needed); without any, the empty-mail note.
class MailPopup : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    // Closed: the unread count behind the mail badge is worked out again.
    void OnDisable() override;

    void Show() override;
    void OnClosePressed();

    static bool HasMailExpired(const PTDMailMessage& message);

    std::vector<MailMessageBox*> MailBoxes() const;
    vb::ScrollRect* Scroller() const { return _mailScroller.get(); }
    vb::GameObject* NoMailArea() const { return _noMailArea.get(); }

private:
    vb::Ref<vb::ScrollRect> _mailScroller;
    vb::Ref<vb::GameObject> _noMailArea;
    std::vector<vb::Ref<MailMessageBox>> _mailBoxes;
    vb::Ref<MailMessageBox> _messageBoxTemplate;
    vb::Ref<vb::Button> _closeButton;
};

}  // namespace Pellow
