#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Pellow {

// What a backend container holds and which key item opens it.
struct CatalogItemContainerInfo {
    std::vector<std::string> ItemContents;
    std::string KeyItemId;
    std::vector<std::string> ResultTableContents;
    // Currency code to amount.
    std::map<std::string, uint32_t> VirtualCurrencyContents;

    void Serialize(vb::FieldIO& io) {
        io("ItemContents", ItemContents);
        io("KeyItemId", KeyItemId);
        io("ResultTableContents", ResultTableContents);
        io("VirtualCurrencyContents", VirtualCurrencyContents);
    }
};

}  // namespace Pellow
