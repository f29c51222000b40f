/*
 * Switches the text beside it to wrapping once, on Awake; an object without a text is left alone.
 */
#include "kit/ui/TMPTextWrapperCorrector.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace Brightloop {

VB_COMPONENT(TMPTextWrapperCorrector);

void TMPTextWrapperCorrector::Awake() {
    _text = GetComponent<vb::Text>();
    if (vb::Text* t = _text.get()) t->SetHorizontalOverflow(vb::Text::HorizontalWrapMode::Wrap);
}

}  // namespace Brightloop
