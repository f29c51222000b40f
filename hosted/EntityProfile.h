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
};

}  // namespace vb::hosted
