/*
 * Shows a dot's state by switching two optional image objects on or off, keeping no flags of its
 * own.
 */
#include "ui/screens/ZoneViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(ZoneViewModel);

void ZoneViewModel::Serialize(vb::FieldIO& io) {
    io("_completeImage", _completeImage);
    io("_currentImage", _currentImage);
}

void ZoneViewModel::SetComplete(bool complete) {
    if (_completeImage) _completeImage->SetActive(complete);
}

void ZoneViewModel::SetCurrent(bool current) {
    if (_currentImage) _currentImage->SetActive(current);
}

// The image's own active flag is the record, so a dot without that image reports false even after
// SetComplete(true).
bool ZoneViewModel::Complete() const { return _completeImage && _completeImage->activeSelf(); }

}  // namespace Pellow
