#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// One pinata: its id, icon, the pinata object's template and particles (by name), and hit points.
class PinataConfig : public vb::DataAsset {
public:
    std::string PinataID;
    std::string Icon;
    std::string PinataPrefab;
    std::string PinataHitParticle;
    std::string PinataSmashParticle;
    float Health = 10.0f;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
