/*
 * Toggles a popup's inner part and runs its own hook afterwards; unlike Popup, it raises no
 * manager event.
 */
#include "kit/ui/Subpopup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "kit/ui/Popup.h"

namespace Brightloop {

void Subpopup::Serialize(vb::FieldIO& io) { io("basePopup", basePopup); }

void Subpopup::Show() {
    gameObject()->SetActive(true);
    OnPopupShown();
}

void Subpopup::Hide() {
    gameObject()->SetActive(false);
    OnPopupHide();
}

}  // namespace Brightloop
