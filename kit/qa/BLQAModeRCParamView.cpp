/*
 * Writes a name and a value into two text fields, skipping one that is not set, and switches its
 * whole object on or off so that a variable row can reuse it.
 */
#include "kit/qa/BLQAModeRCParamView.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace Brightloop {

VB_COMPONENT(BLQAModeRCParamView);

void BLQAModeRCParamView::Serialize(vb::FieldIO& io) {
    io("nameText", nameText);
    io("valueText", valueText);
}

void BLQAModeRCParamView::SetData(const std::string& name, const std::string& value) {
    if (nameText) nameText->SetText(name);
    if (valueText) valueText->SetText(value);
}

void BLQAModeRCParamView::SetActive(bool active) { gameObject()->SetActive(active); }

}  // namespace Brightloop
