#pragma once
#include "kit/consent/BLCustomGDPRAbstract.h"
#include "kit/consent/BLCustomGDPRSettings.h"
#include "kit/consent/BLGdprCallbacks.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

// The kit's own consent popup ("GdprType" 0). It looks the player's location up and asks where the
// privacy rules apply, and also where the location is unknown (a failed lookup is no answer); only a
// stored full acceptance skips the question.
class BLCustomGDPR : public BLModuleAbstract<BLCustomGDPR, BLGdprCallbacks, BLCustomGDPRSettings, BLCustomGDPRAbstract> {
public:
    int RemoteConfig() const override { return 0; }

    void Serialize(vb::FieldIO& io) override { SerializeDesigns(io); }

    std::string EventName() const override { return "OV CUSTOM GDPR"; }
    std::string RemoteConfigKey() const override { return "BLCustomGDPR"; }

protected:
    BLGdprCallbacks& GdprCallbacks() override { return Callbacks(); }
    void InitSdk() override;
};

}  // namespace Brightloop
