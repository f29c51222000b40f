#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb::hosted {
class AnzuAd;
}

namespace Brightloop {

// Turns the events of the texture-streaming network's channel beside it into the in-game relays,
// naming this object.
class BLAnzuPlacement : public vb::Component {
public:
    void Awake() override;

private:
    vb::Ref<vb::hosted::AnzuAd> _ad;
};

}  // namespace Brightloop
