#pragma once
#include "engine/math/Vector3.h"
#include "foundation/config/StoreItem.h"

namespace Pellow {

// A hat of the old coin store.
class StoreItemHat : public StoreItem {
public:
    vb::Vector3 Offset;
    float Scale = 1.0f;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
