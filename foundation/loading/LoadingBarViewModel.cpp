/*
 * Keeps the progress in steps of one hundredth and passes it to the image when one is set.
 */
#include "foundation/loading/LoadingBarViewModel.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace Pellow {

VB_COMPONENT(LoadingBarViewModel);

void LoadingBarViewModel::Serialize(vb::FieldIO& io) { io("_barFill", _barFill); }

void LoadingBarViewModel::Start() { SetLoadingBarPercent(0); }

void LoadingBarViewModel::SetLoadingBarPercent(float percent) {
    // Takes a fraction: 0.427 becomes 42, then 0.42, and 1.5 ends at 1.
    int whole = std::clamp(static_cast<int>(percent * 100.0f), 0, 100);
    _fill = static_cast<float>(whole) / 100.0f;
    if (_barFill) _barFill->SetFillAmount(_fill);
}

}  // namespace Pellow
