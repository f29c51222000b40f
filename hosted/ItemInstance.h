#pragma once
#include <optional>
#include <string>

#include "engine/core/FieldIO.h"
#include "hosted/JsonOptional.h"

namespace vb::hosted {

// One item of a player's inventory as the game backend keeps it.
struct ItemInstance {
    std::optional<std::string> ItemId;
    std::optional<std::string> ItemInstanceId;
    std::optional<std::string> ItemClass;
    std::optional<std::string> DisplayName;
    std::optional<std::string> CatalogVersion;
    // Uses left; nothing for an item that is not used up.
    std::optional<int> RemainingUses;
    std::optional<int> UsesIncrementedBy;

    void Serialize(FieldIO& io) {
        io("ItemId", ItemId);
        io("ItemInstanceId", ItemInstanceId);
        io("ItemClass", ItemClass);
        io("DisplayName", DisplayName);
        io("CatalogVersion", CatalogVersion);
        io("RemainingUses", RemainingUses);
        io("UsesIncrementedBy", UsesIncrementedBy);
    }
};

}  // namespace vb::hosted
