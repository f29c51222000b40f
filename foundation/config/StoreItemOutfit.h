#pragma once
#include "engine/math/Vector3.h"
#include "foundation/config/StoreItem.h"

namespace Pellow {

// An outfit of the old coin store.
class StoreItemOutfit : public StoreItem {
public:
    bool SupportsHat = true;
    float HatScale = 1.0f;
    vb::Vector3 HatOffset;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
