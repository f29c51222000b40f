/*
 * Subscribes to the press and click events of the InGameAdPressRelease on the same object and
 * stamps the shared LastAdGestureTime with engine time on both. The network handlers call these
 * methods first from their overrides, so a click is timed before it reaches the network's
 * placement.
 */
#include "liveops/InGameAdPlacementHandler.h"

#include "engine/core/Time.h"
#include "liveops/InGameAdPressRelease.h"
#include "liveops/InGameAdsHelper.h"

namespace Pellow {

void InGameAdPlacementHandler::OnCreated() {
    auto* press = GetComponent<InGameAdPressRelease>();
    if (!press) return;
    _clicked = press->ObjectClicked.Subscribe(this, [this] { OnObjectClicked(); });
    _pressed = press->ObjectPressed.Subscribe(this, [this] { OnObjectPressed(); });
}

void InGameAdPlacementHandler::OnDestroy() {
    if (auto* press = GetComponent<InGameAdPressRelease>()) {
        press->ObjectClicked.Unsubscribe(_clicked);
        press->ObjectPressed.Unsubscribe(_pressed);
    }
}

void InGameAdPlacementHandler::OnObjectClicked() { InGameAdsHelper::LastAdGestureTime = vb::Time::time(); }
// A press counts even if no click follows, for instance when the pointer then slides off the
// advertisement.
void InGameAdPlacementHandler::OnObjectPressed() { InGameAdsHelper::LastAdGestureTime = vb::Time::time(); }

}  // namespace Pellow
