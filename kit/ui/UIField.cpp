/*
 * Saves a field's section reference and lets code attach a section, rechecking the field's
 * activation straight afterwards.
 */
#include "kit/ui/UIField.h"

#include "engine/core/FieldIO.h"

#include "kit/ui/UISection.h"

namespace Brightloop {

void UIField::Serialize(vb::FieldIO& io) { io("uiSection", uiSection); }

void UIField::InitFieldWithUISection(UISection* section) {
    uiSection = section;
    CheckActivationField();
}

}  // namespace Brightloop
