#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"

namespace Pellow {

// One typed record of the settings store: its key (also its stored-settings key), its value as text
// and its kind. Int and Bool values are decimal integer text, Float values float text.
class DataStoreData {
public:
    enum class ValueType { Int = 0, Float = 1, Bool = 2, String = 3 };

    DataStoreData() = default;
    DataStoreData(std::string name, std::string value, ValueType type)
        : Name(std::move(name)), Value(std::move(value)), Type(type) {}
    DataStoreData(const DataStoreData& other) = default;
    DataStoreData& operator=(const DataStoreData& other) = default;

    void Serialize(vb::FieldIO& io);

    std::string Name;
    std::string Value;
    ValueType Type = ValueType::Int;
};

VB_ENUM_NAMES(DataStoreData::ValueType, {DataStoreData::ValueType::Int, "Int"},
              {DataStoreData::ValueType::Float, "Float"}, {DataStoreData::ValueType::Bool, "Bool"},
              {DataStoreData::ValueType::String, "String"})

}  // namespace Pellow
