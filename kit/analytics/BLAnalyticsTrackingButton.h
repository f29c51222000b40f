#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace Brightloop {

// A settings toggle for the analytics consent. Back ends already started keep their set-up.
class BLAnalyticsTrackingButton : public vb::Component {
public:
    vb::Ref<vb::Toggle> enableAnalyticsToggle;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void UpdateAnalyticsConsent(bool value);
};

}  // namespace Brightloop
