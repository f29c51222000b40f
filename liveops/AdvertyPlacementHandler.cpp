/*
 * Looks up the ad component on creation and, after the base class's own click handling, reports
 * clicks to the network.
 */
#include "liveops/AdvertyPlacementHandler.h"

#include "engine/core/TypeRegistry.h"
#include "hosted/AdvertySdk.h"
#include "kit/ingameads/BLAdvertyPlacement.h"

namespace Pellow {

VB_COMPONENT(AdvertyPlacementHandler);

void AdvertyPlacementHandler::OnCreated() {
    InGameAdPlacementHandler::OnCreated();
    _ad = GetComponent<Brightloop::BLAdvertyPlacement>();
}

void AdvertyPlacementHandler::OnObjectClicked() {
    InGameAdPlacementHandler::OnObjectClicked();
    Brightloop::BLAdvertyPlacement* ad = _ad.get();
    // Without the component or its placement, nothing is reported.
    if (ad && ad->placement()) vb::hosted::AdvertySdk::Instance().ReportPlacementClick(ad->placement()->id);
}

}  // namespace Pellow
