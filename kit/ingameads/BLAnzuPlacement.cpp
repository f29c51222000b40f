/*
 * Looks up the SDK's ad component on the same object once, at Awake, and forwards its playback and
 * channel events to the BLAnzu module. Without that component it does nothing.
 */
#include "kit/ingameads/BLAnzuPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/AnzuSdk.h"
#include "kit/ingameads/BLAnzu.h"

namespace Brightloop {

VB_COMPONENT(BLAnzuPlacement);

void BLAnzuPlacement::Awake() {
    _ad = gameObject()->GetComponent<vb::hosted::AnzuAd>();
    vb::hosted::AnzuAd* ad = _ad.get();
    if (!ad) return;
    // Read once here and copied into the handlers, which then need nothing from this component.
    int64_t id = gameObject()->GetInstanceID();
    ad->OnPlaybackStarted.Subscribe(this, [id] {
        BLAnzu::Instance()->AdLoaded(id);
        BLAnzu::Instance()->AdDisplayed();
    });
    ad->OnChannelEmpty.Subscribe(this, [id] { BLAnzu::Instance()->AdRequestFailed(id); });
    ad->OnPlaybackComplete.Subscribe(this, [] { BLAnzu::Instance()->AdCompleted(); });
    ad->OnChannelImpression.Subscribe(this, [] { BLAnzu::Instance()->AdImpressionValidated(); });
}

}  // namespace Brightloop
