#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "ui/widgets/Notification.h"

namespace vb {
class Text;
}

namespace Pellow {

// The toast that gives short feedback ("offline", "copied").
class FeedbackNotification : public Notification {
public:
    using Notification::Show;
    void Serialize(vb::FieldIO& io) override;
    void Show(const std::string& text);
    vb::Text* Text() const { return _text.get(); }
    void SetText(vb::Text* text) { _text = text; }

private:
    vb::Ref<vb::Text> _text;
};

}  // namespace Pellow
