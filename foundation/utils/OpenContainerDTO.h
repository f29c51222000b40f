#pragma once
#include <vector>

#include "hosted/ItemInstance.h"

namespace Pellow {

// The backend's container-opening reply.
struct OpenContainerDTO {
    std::vector<vb::hosted::ItemInstance> GrantedItems;

    void Serialize(vb::FieldIO& io) { io("GrantedItems", GrantedItems); }
};

}  // namespace Pellow
