#pragma once
#include "engine/core/Component.h"

namespace Brightloop {

// A debug component: writes the remote value "NetworkParameter" at its first frame, when the remote
// configuration reports and after each attribution-driven fetch.
class TestNetworkAttribution : public vb::Component {
public:
    void Awake() override;
    void Start() override;

private:
    void OnFetched(bool success);
};

}  // namespace Brightloop
