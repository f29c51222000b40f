/*
 * Keeps typed records as text in memory and copies each accepted change to the stored settings at
 * once. Awake fills the map from the defaults list, letting an already stored value win over its
 * default; from then on the getters read the map, not the storage. They and the setters go through
 * GetData and SetData, which check key and kind first. Before Awake the map is empty, so lookups
 * fail as undeclared.
 */
#include "foundation/storage/DataStore.h"

#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(DataStore);

namespace {

using ValueType = DataStoreData::ValueType;

// The whole text must be one number that fits 64 bits: "42" gives 42, while "", " 42", "+42" and
// "42x" give nothing.
std::optional<int64_t> ParseInteger(const std::string& text) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Floats are kept in the classic format whatever the user's locale, so a file moved between
// machines reads the same.
std::optional<float> ParseFloat(const std::string& text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Writes the shortest text that parses back to the same float, so a value passes through the map
// unchanged.
std::string FloatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("-1");
}

}  // namespace

DataStore::DataStore() : _defaultData(StandardDefaults()) {}

DataStore::DataStore(std::vector<DataStoreData> defaults) : _defaultData(std::move(defaults)) {}

std::vector<DataStoreData> DataStore::StandardDefaults() {
    // Values here must not be empty, because LoadData stops at the first empty one. The -1 of
    // firstinstalldatetime is what TimeService reads as not recorded yet.
    return {
        {"firstinstalldatetime", "-1", ValueType::Int},
        {"consecutivedays", "0", ValueType::Int},
        {"lastunlocktime", "-1", ValueType::Int},
        {"collectables", "0", ValueType::Int},
        {"failsonlevel", "0", ValueType::Int},
        {"level_attempts", "0", ValueType::Int},
        {"total_fails", "0", ValueType::Int},
        {"vibration", "1", ValueType::Bool},
        {"active_language", "none-set", ValueType::String},
    };
}

// Covers the defaults list alone; current values live in the stored settings.
void DataStore::Serialize(vb::FieldIO& io) { io("_defaultData", _defaultData); }

void DataStore::Awake() {
    // Throws when another live store holds the slot, and then nothing is loaded.
    ServiceLocator::Service<DataStore>::Register(this);
    _data.clear();
    LoadData();
}

void DataStore::OnDestroy() { ServiceLocator::Service<DataStore>::Unregister(this, true); }

void DataStore::LoadData() {
    for (const DataStoreData& entry : _defaultData) {
        DataStoreData record(entry);
        // An empty default ends the whole load: earlier records stay, while this one and those
        // after it count as undeclared.
        if (entry.Value.empty()) {
            vb::Log::Error("No default value set for '" + entry.Name + "', aborting");
            return;
        }
        // A missing key gets its default written right away, so the next load finds it stored and
        // reads it back.
        if (vb::StoredSettings::HasKey(record.Name)) {
            record.Value = ReadStored(record.Name, record.Type);
            _data[record.Name] = record;
        } else {
            _data[record.Name] = record;
            WriteStored(record);
        }
    }
}

std::string DataStore::ReadStored(const std::string& key, ValueType type) {
    switch (type) {
        case ValueType::Int:
        case ValueType::Bool: return std::to_string(vb::StoredSettings::GetLong(key, -1));
        case ValueType::Float: return FloatText(vb::StoredSettings::GetFloat(key, -1.0f));
        case ValueType::String: return vb::StoredSettings::GetString(key, "");
    }
    return {};
}

// Number text that does not parse is stored as -1, while the map keeps the text as it was.
void DataStore::WriteStored(const DataStoreData& record) {
    switch (record.Type) {
        case ValueType::Int:
        case ValueType::Bool:
            vb::StoredSettings::SetLong(record.Name, ParseInteger(record.Value).value_or(-1));
            break;
        case ValueType::Float: vb::StoredSettings::SetFloat(record.Name, ParseFloat(record.Value).value_or(-1.0f)); break;
        case ValueType::String: vb::StoredSettings::SetString(record.Name, record.Value); break;
    }
}

std::optional<std::string> DataStore::GetData(const std::string& key, ValueType type) {
    auto it = _data.find(key);
    if (it == _data.end()) {
        vb::Log::Error("Trying to get an data from key '" + key + "' but it can not be found in the datastore");
        return std::nullopt;
    }
    if (it->second.Type != type) {
        vb::Log::Error("Trying to get " + vb::EnumToString(type) + " '" + key + "' from datastore but the type for " +
                       key + " is a " + vb::EnumToString(it->second.Type));
        return std::nullopt;
    }
    return it->second.Value;
}

int32_t DataStore::GetInt(const std::string& key) {
    int64_t value = GetLong(key);
    // A plain cast could not hold a larger value, so 3000000000 reads as -1 here but in full
    // through GetLong.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(value);
}

int64_t DataStore::GetLong(const std::string& key) {
    auto text = GetData(key, ValueType::Int);
    if (!text) return -1;
    return ParseInteger(*text).value_or(-1);
}

float DataStore::GetFloat(const std::string& key) {
    auto text = GetData(key, ValueType::Float);
    if (!text) return -1.0f;
    return ParseFloat(*text).value_or(-1.0f);
}

bool DataStore::GetBool(const std::string& key) {
    auto text = GetData(key, ValueType::Bool);
    if (!text) return false;
    // Above zero is true, so the -1 that ReadStored falls back to counts as false.
    return ParseInteger(*text).value_or(0) > 0;
}

std::optional<std::string> DataStore::GetString(const std::string& key) { return GetData(key, ValueType::String); }

// The checks come before any change, so a refused call leaves both map and storage as they were.
// It never adds a record.
bool DataStore::SetData(const std::string& key, ValueType setterType, std::string value) {
    auto it = _data.find(key);
    if (it == _data.end()) {
        vb::Log::Error("Datastore does not contain a record for " + key +
                       ", cannot set data. Make sure you add records to the defaults list first!");
        return false;
    }
    if (it->second.Type != setterType) {
        vb::Log::Error("Trying to update record '" + key + "' of type '" + vb::EnumToString(it->second.Type) +
                       "', on a record of type " + vb::EnumToString(setterType));
        return false;
    }
    it->second.Value = std::move(value);
    WriteStored(it->second);
    return true;
}

void DataStore::SetInt(const std::string& key, int32_t value) { SetData(key, ValueType::Int, std::to_string(value)); }
void DataStore::SetLong(const std::string& key, int64_t value) { SetData(key, ValueType::Int, std::to_string(value)); }
void DataStore::SetBool(const std::string& key, bool value) { SetData(key, ValueType::Bool, value ? "1" : "0"); }
void DataStore::SetString(const std::string& key, const std::string& value) { SetData(key, ValueType::String, value); }

std::string DataStore::ResetStringToDefault(const std::string& key) {
    std::string value;
    for (const DataStoreData& entry : _defaultData)
        if (entry.Name == key) {
            value = entry.Value;
            break;
        }
    // For an undeclared key this logs an error and changes nothing.
    SetString(key, value);
    return value;
}

void DataStore::ResetData() {
    // Deletion has to precede LoadData, which would otherwise find the old values and bring them
    // back; with the keys gone it writes the defaults again.
    vb::StoredSettings::DeleteAll();
    _data.clear();
    LoadData();
}

}  // namespace Pellow
