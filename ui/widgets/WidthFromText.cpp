/*
 * Looks up the text and rectangle in Start, then each frame copies the text's preferred width into
 * the size and keeps the height.
 */
#include "ui/widgets/WidthFromText.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Pellow {

VB_COMPONENT(WidthFromText);

void WidthFromText::Start() {
    _text = GetComponentInChildren<vb::Text>(true);
    _rectTransform = GetComponent<vb::RectTransform>();
}

void WidthFromText::Update() {
    if (_text && _rectTransform) _rectTransform->SetSizeDelta({_text->preferredWidth(), _rectTransform->sizeDelta().y});
}

}  // namespace Pellow
