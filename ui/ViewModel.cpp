/*
 * Looks up the screen's own RectTransform once; RectTransform() is null before Awake.
 */
#include "ui/ViewModel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

VB_COMPONENT(ViewModel);

void ViewModel::Awake() { _rectTransform = GetComponent<vb::RectTransform>(); }

}  // namespace Pellow
