#include "kit/core/tools/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Brightloop {

VB_COMPONENT(SafeArea);

void SafeArea::Awake() {
    // The whole window is the safe area here: anchors span the screen.
    if (auto* rect = gameObject()->GetComponent<vb::RectTransform>()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
    }
}

}  // namespace Brightloop
