#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// Ids of the hosted services; public identifiers only.
class SettingsConfig : public vb::DataAsset {
public:
    std::string PlayfabID;
    std::string PubnubID;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
