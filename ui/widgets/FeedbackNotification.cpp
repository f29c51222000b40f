/*
 * Puts the caller's text in the label, if one is set, and runs the base slide from y 35 to -35.
 */
#include "ui/widgets/FeedbackNotification.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(FeedbackNotification);

void FeedbackNotification::Serialize(vb::FieldIO& io) { io("_text", _text); }

void FeedbackNotification::Show(const std::string& text) {
    if (_text) _text->SetText(text);
    Notification::Show(35);
}

}  // namespace Pellow
