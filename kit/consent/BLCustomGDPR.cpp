/*
 * Looks up the player's location, hands it to the GDPR manager, then takes one of three ways:
 * reuse a stored full acceptance, show the popup, or grant full consent where the rules do not
 * apply. The first and last complete at once; the popup completes through its answer.
 */
#include "kit/consent/BLCustomGDPR.h"

#include "engine/core/TypeRegistry.h"
#include "kit/consent/BLGDPRManager.h"
#include "kit/core/tools/LocalisationUtils.h"

namespace Brightloop {

VB_COMPONENT(BLCustomGDPR);
VB_ASSET(BLCustomGDPRSettings);

void BLCustomGDPR::InitSdk() {
    Log("Fetching localization...");
    // The lookup may answer after the host is destroyed; the reference then tests false and the
    // callback leaves this untouched.
    vb::Ref<vb::Component> self(Host());
    LocalisationUtils::GetLocalisationCode([this, self](const Location& location) {
        if (!self) return;
        if (location.countryCode.empty())
            Log("Couldn't retrieve localisation code !");
        else
            Log("Localisation found : {" + location.countryCode + " ; " + location.regionCode + "}");
        BLGDPRManager* manager = Manager();
        manager->location = location;
        // A stored refusal does not stop here, so that player is asked again where the rules
        // apply.
        if (manager->isGDPRAlreadyAnswered() && manager->gdprStatus().IsFullyAccepted()) {
            Log("GDPR already responded - Accepted ");
            UpdateConsent(manager->gdprStatus());
            InitializationComplete(true);
            return;
        }
        // Unknown is not outside: the rules may apply, so the player is asked.
        if (location.countryCode.empty() || LocalisationUtils::isGDPRApplied(location)) {
            Show();
            return;
        }
        Log("No need for GDPR");
        UpdateConsent(BLGDPRStatus::FullyAccepted());
        InitializationComplete(true);
    });
}

}  // namespace Brightloop
