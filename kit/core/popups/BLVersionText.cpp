/*
 * Writes the application's version once, at Awake, into the Text on the same object; without one,
 * nothing happens.
 */
#include "kit/core/popups/BLVersionText.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace Brightloop {

VB_COMPONENT(BLVersionText);

void BLVersionText::Awake() {
    if (auto* text = gameObject()->GetComponent<vb::Text>()) text->SetText(vb::Application::version());
}

}  // namespace Brightloop
