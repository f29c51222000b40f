/*
 * Writes the localized text into the label, if there is one, and then slides the toast in.
 */
#include "ui/widgets/ClipboardNotification.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(ClipboardNotification);

void ClipboardNotification::Serialize(vb::FieldIO& io) { io("_text", _text); }

void ClipboardNotification::Show() {
    if (_text) _text->SetText(vb::Localization::Get("copiedToClipboard"));
    // Runs the base slide, from y 35 to -35.
    Notification::Show(35);
}

}  // namespace Pellow
