/*
 * Connects one ad unit to the SDK's events for its format. The SDK reports by format, so each
 * handler first compares the id and then passes the event to the unit's matching relay method.
 * Each subscription is made with the unit as its owner.
 */
#include "kit/monetisation/BLMaxUnitEvents.h"

#include "hosted/MediationSdk.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLMediationAdAbstract.h"

namespace Brightloop {

using vb::hosted::MediationAdInfo;
using vb::hosted::MediationErrorInfo;

void BLMaxUnitEvents::Subscribe(BLMediationAdAbstract* unit, vb::hosted::AdFormat format, bool fullScreen) {
    auto& events = vb::hosted::MediationSdk::Instance().Events(format);
    // Asks the unit for its id at each event rather than keeping a copy. Without this test, one
    // unit's event would reach every unit of the same format.
    auto mine = [unit](const std::string& id) { return id == unit->AdUnitId(); };
    events.OnAdLoaded.Subscribe(unit, [unit, mine](const std::string& id, const MediationAdInfo& info) {
        if (!mine(id)) return;
        // Reported before the relay, so the iteration is the one the unit held when the load
        // arrived.
        BLAnalytics::NewDesignEvent("MaxAdLoadingTime",
                                    {{"type", info.adFormat},
                                     {"placement", info.placement},
                                     {"network", info.networkName},
                                     {"unitId", id},
                                     {"time", BLRemoteConfig::NumberText(static_cast<float>(info.latencyMillis))},
                                     {"loadIteration", std::to_string(unit->adIteration())}});
        unit->RelayLoaded(BLMediationAdAbstract::Convert(info));
    });
    events.OnAdLoadFailed.Subscribe(unit, [unit, mine](const std::string& id, const MediationErrorInfo&) {
        if (mine(id)) unit->RelayLoadFailed();
    });
    events.OnAdClicked.Subscribe(unit, [unit, mine](const std::string& id, const MediationAdInfo&) {
        if (mine(id)) unit->RelayClicked();
    });
    // The impression is taken from the revenue event, not from the display event, so it also
    // reaches units that are not full screen.
    events.OnAdRevenuePaid.Subscribe(unit, [unit, mine](const std::string& id, const MediationAdInfo& info) {
        if (mine(id)) unit->RelayImpression(BLMediationAdAbstract::Convert(info));
    });
    // Units that are not full screen stop here with four events; displayed, closed and
    // display-failed are not relayed to them from this function.
    if (!fullScreen) return;
    events.OnAdDisplayed.Subscribe(unit, [unit, mine](const std::string& id, const MediationAdInfo& info) {
        if (mine(id)) unit->RelayDisplayed(BLMediationAdAbstract::Convert(info));
    });
    events.OnAdHidden.Subscribe(unit, [unit, mine](const std::string& id, const MediationAdInfo&) {
        if (mine(id)) unit->RelayClosed();
    });
    events.OnAdDisplayFailed.Subscribe(
        unit, [unit, mine](const std::string& id, const MediationErrorInfo&, const MediationAdInfo&) {
            if (mine(id)) unit->RelayDisplayFailed();
        });
}

}  // namespace Brightloop
