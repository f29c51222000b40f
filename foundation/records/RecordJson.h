#pragma once
#include <optional>
#include <string>

#include "engine/core/FieldIO.h"
#include "hosted/JsonOptional.h"

namespace Pellow {

// Records nested in containers (a list of rewards that may be null) convert through their declared
// fields, as FieldIO does for plain members.
template <vb::SerializableRecord T> void to_json(vb::Json& j, const T& record) { j = vb::RecordToJson(record); }
template <vb::SerializableRecord T> void from_json(const vb::Json& j, T& record) {
    std::string error;
    if (!vb::RecordFromJson(j, record, &error)) throw nlohmann::json::other_error::create(501, error, &j);
}

}  // namespace Pellow
