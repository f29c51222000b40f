/*
 * Refreshes the countdown text of an open rewarded advert every frame and turns the first close
 * request into one callback that says whether the reward was earned.
 */
#include "hosted/HouseAdView.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vb::hosted {

VB_COMPONENT(HouseAdView);

void HouseAdView::Update() {
    _elapsed += Time::unscaledDeltaTime();
    if (!rewarded) return;
    if (Text* text = countdown.get())
        text->SetText(watched() ? std::string("Reward earned")
                                : "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining()))) + " s");
}

void HouseAdView::Close() {
    if (_closed) return;
    _closed = true;
    // An advert without a reward reports true at once.
    bool earned = !rewarded || watched();
    if (onClosed) onClosed(earned);
}

}  // namespace vb::hosted
