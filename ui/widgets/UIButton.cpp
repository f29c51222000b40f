/*
 * Serializes the references to a button's parts; code that fills the button reaches its text and
 * its clickable part through the getters.
 */
#include "ui/widgets/UIButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(UIButton);

void UIButton::Serialize(vb::FieldIO& io) {
    io("_buttonText", _buttonText);
    io("_button", _button);
    io("_image", _image);
    io("_shadow", _shadow);
    io("_outline", _outline);
}

}  // namespace Pellow
