#pragma once
#include "hosted/ImmersiveAdsSdk.h"

namespace vb::hosted {

// The network as it answers without a connection: supported and started on the next frame, and every
// load fails on the next frame.
class OfflineImmersiveAdsSdk : public ImmersiveAdsSdk {
public:
    bool IsSupported() const override { return true; }
    void Initialize(std::function<void()> done) override;
    void Load(const std::shared_ptr<Loader>& loader) override;
};

}  // namespace vb::hosted
