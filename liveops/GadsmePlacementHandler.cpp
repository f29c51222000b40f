/*
 * Hooks the base class's press events, tells the placement on the same object to keep its fallback
 * while loading, and passes a click on after the base has recorded the gesture time.
 */
#include "liveops/GadsmePlacementHandler.h"

#include "engine/core/TypeRegistry.h"
#include "hosted/GadsmeSdk.h"

namespace Pellow {

VB_COMPONENT(GadsmePlacementHandler);

void GadsmePlacementHandler::OnCreated() {
    InGameAdPlacementHandler::OnCreated();
    _ad = GetComponent<vb::hosted::GadsmePlacement>();
    if (auto* ad = _ad.get()) ad->keepFallbackWhileLoading = true;
}

void GadsmePlacementHandler::OnObjectClicked() {
    InGameAdPlacementHandler::OnObjectClicked();
    if (auto* ad = _ad.get()) ad->Click();
}

}  // namespace Pellow
