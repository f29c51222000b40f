#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/RecordJson.h"

namespace Pellow {

// What every new player starts with.
struct PTDEquipment {
    // Catalogue ids granted to every player.
    std::vector<std::string> DefaultItems;
    // The character equipped in a new save record.
    std::optional<std::string> DefaultEquipedCharacter;
    // Carried for the backend; the client reads nothing from it.
    std::vector<std::string> DefaultEquipedItems;

    void Serialize(vb::FieldIO& io) {
        io("DefaultItems", DefaultItems);
        io("DefaultEquipedCharacter", DefaultEquipedCharacter);
        io("DefaultEquipedItems", DefaultEquipedItems);
    }
};

}  // namespace Pellow
