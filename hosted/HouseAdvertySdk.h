#pragma once
#include "hosted/AdvertySdk.h"

namespace vb::hosted {

// The house network's in-world boards: every enabled placement registers, shows a placeholder board
// under its object and activates; a second later the impression is paid.
class HouseAdvertySdk : public AdvertySdk {
public:
    static constexpr double kPrice = 0.001;

    void Install() { SetInstance(this); }
    void EnablePlacement(const std::shared_ptr<Placement>& placement) override;
};

}  // namespace vb::hosted
