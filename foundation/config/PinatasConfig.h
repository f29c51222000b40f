#pragma once
#include <map>
#include <string>

#include "engine/core/DataAsset.h"
#include "foundation/config/PinataConfig.h"
#include "foundation/config/Tier.h"

namespace Pellow {

// The pinatas by container tier, and the one used when an id matches none.
class PinatasConfig : public vb::DataAsset {
public:
    PinataConfig* DefaultPinataConfig = nullptr;
    // Saved as an object keyed by the tier's name.
    std::map<Tier, PinataConfig*> Pinatas;

    // The tier's pinata; nothing (and an error) when the tier has none.
    PinataConfig* GetPinataFromTier(Tier tier) const;
    // The first pinata, in tier order, whose PinataID equals the id; else DefaultPinataConfig.
    PinataConfig* GetPinataFromID(const std::string& id) const;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
