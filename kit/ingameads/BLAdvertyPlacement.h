#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "hosted/AdvertySdk.h"

namespace Brightloop {

// One surface of the camera-measured network. Enabled once the network module has started (whatever
// the result); every AdReceivingValidationDelay seconds after it registers, a placement that is not
// active reports a failed request, so the surface's chooser moves on.
class BLAdvertyPlacement : public vb::Component {
public:
    uint32_t AdReceivingValidationDelay = 4;

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    vb::hosted::AdvertySdk::Placement* placement() const { return _ad.get(); }

private:
    void Enable();
    vb::Routine Validate();

    std::shared_ptr<vb::hosted::AdvertySdk::Placement> _ad;
    bool _enabled = false;
    bool _validating = false;
    vb::RoutineHandle _validation{};
};

}  // namespace Brightloop
