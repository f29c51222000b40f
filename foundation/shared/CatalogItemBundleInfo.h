/*
 * Holds two string lists and a map of amounts; Serialize gives each a key equal to its member
 * name, so changing a key changes the data format.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace Pellow {

// What a backend bundle grants when bought.
struct CatalogItemBundleInfo {
    std::vector<std::string> BundledItems;
    std::vector<std::string> BundledResultTables;
    std::map<std::string, uint32_t> BundledVirtualCurrencies;

    void Serialize(vb::FieldIO& io) {
        io("BundledItems", BundledItems);
        io("BundledResultTables", BundledResultTables);
        io("BundledVirtualCurrencies", BundledVirtualCurrencies);
    }
};

}  // namespace Pellow
