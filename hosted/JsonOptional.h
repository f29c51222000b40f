#pragma once
#include <optional>

#include <nlohmann/json.hpp>

// Nullable members of records: an empty optional is written as null and a null member reads as
// empty, whatever the value type.
namespace nlohmann {
template <class T> struct adl_serializer<std::optional<T>> {
    template <class BasicJson> static void to_json(BasicJson& j, const std::optional<T>& value) {
        if (value)
            j = *value;
        else
            j = nullptr;
    }
    template <class BasicJson> static void from_json(const BasicJson& j, std::optional<T>& value) {
        if (j.is_null())
            value.reset();
        else
            value = j.template get<T>();
    }
};
}  // namespace nlohmann
