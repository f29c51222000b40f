/*
 * Polls the key each frame and invokes the button's own onClick, so key and click reach the same
 * listeners.
 */
#include "liveops/ListenKeyboardButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace Pellow {

VB_COMPONENT(ListenKeyboardButton);

void ListenKeyboardButton::Serialize(vb::FieldIO& io) {
    io("button", button);
    io("key", key);
}

void ListenKeyboardButton::Update() {
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    vb::Vector3 scale = button->transform()->localScale();
    // A zero scale on either axis leaves nothing to see, so the key is ignored then.
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    if (vb::Input::GetKeyDown(key)) button->onClick.Invoke();
}

}  // namespace Pellow
