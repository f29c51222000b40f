/*
 * Shows the stored analytics consent on a toggle and writes each later change of the toggle back
 * to the shared consent status.
 */
#include "kit/analytics/BLAnalyticsTrackingButton.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLAnalyticsTrackingButton);

void BLAnalyticsTrackingButton::Serialize(vb::FieldIO& io) { io("enableAnalyticsToggle", enableAnalyticsToggle); }

void BLAnalyticsTrackingButton::Awake() {
    if (!enableAnalyticsToggle) return;
    // Set without notifying, and before the listener is added, so showing the stored value does
    // not count as a change.
    enableAnalyticsToggle->SetIsOnWithoutNotify(BLUserConsent::GdprStatus().AnalyticsAccepted);
    vb::Ref<BLAnalyticsTrackingButton> self(this);
    enableAnalyticsToggle->onValueChanged.AddListener([self](bool v) {
        if (self) self->UpdateAnalyticsConsent(v);
    });
}

void BLAnalyticsTrackingButton::UpdateAnalyticsConsent(bool value) {
    vb::Log::Info(std::string("Analytics consent changed to : ") + (value ? "True" : "False"));
    BLUserConsent::GdprStatus().AnalyticsAccepted = value;
}

}  // namespace Brightloop
