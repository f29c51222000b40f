#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Limits of a new clan's required level.
class ClanConfig : public vb::DataAsset {
public:
    int MaximumClanRequiredLevel = 10;
    int DefaultClanLevel = 0;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
