#pragma once
#include <map>
#include <optional>
#include <string>

namespace vb::hosted {

// A named JSON object stored on a backend entity.
struct EntityObject {
    std::string ObjectName;
    // The object's JSON as escaped text.
    std::string EscapedDataObject;
};

// An entity of the backend with its objects; Objects is empty when the entity has no object map.
struct EntityProfile {
    std::string EntityId;
    std::string EntityType;
    std::optional<std::map<std::string, EntityObject>> Objects;
    // The player's master account id (its lineage); empty when the backend did not say.
    std::string MasterPlayerAccountId;
};

}  // namespace vb::hosted
