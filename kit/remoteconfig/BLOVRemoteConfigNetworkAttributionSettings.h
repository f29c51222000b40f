#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The attribution-aware client's settings: the attribution service's token of the event sent after
// each of its fetches.
class BLOVRemoteConfigNetworkAttributionSettings
    : public BLModuleSettingsAbstract<BLOVRemoteConfigNetworkAttributionSettings> {
public:
    static constexpr const char* NAME = "BLOVRemoteConfigNetworkAttributionSettings";
    static constexpr const char* PATH = "Brightloop/BLOVRemoteConfigNetworkAttributionSettings";
    static constexpr const char* AttributionEventTokenParam = "AttributionEventToken";

    std::string AttributionEventToken;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io(AttributionEventTokenParam, AttributionEventToken);
    }
};

}  // namespace Brightloop
