#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// An item of the old coin store (not read by the game; kept so that its data loads).
class StoreItem : public vb::DataAsset {
public:
    std::string Icon;
    std::string Prefab;
    std::string ID;
    std::string Name;
    int Cost = 100;
    bool PurchasedAtStart = false;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
