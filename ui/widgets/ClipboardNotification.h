#pragma once
#include "engine/core/Ref.h"
#include "ui/widgets/Notification.h"

namespace vb {
class Text;
}

namespace Pellow {

// The toast that says something was copied.
class ClipboardNotification : public Notification {
public:
    using Notification::Show;
    void Serialize(vb::FieldIO& io) override;
    void Show();
    vb::Text* Text() const { return _text.get(); }

private:
    vb::Ref<vb::Text> _text;
};

}  // namespace Pellow
