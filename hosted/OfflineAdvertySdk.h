#pragma once
#include "hosted/AdvertySdk.h"

namespace vb::hosted {

// The network without a connection: it starts, and every placement fails to register on the next frame.
class OfflineAdvertySdk : public AdvertySdk {
public:
    void EnablePlacement(const std::shared_ptr<Placement>& placement) override;
};

}  // namespace vb::hosted
