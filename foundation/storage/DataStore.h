#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/storage/DataStoreData.h"

namespace Pellow {

// A small set of typed records declared in a defaults list, each mirrored to the stored settings under
// its own key. A key must be declared and used with its declared kind: any other access logs an error
// and reads as -1 / false / nothing. Registered as a service while it lives.
class DataStore : public vb::Component {
public:
    using ValueType = DataStoreData::ValueType;

    // With the game's standard defaults list.
    DataStore();
    explicit DataStore(std::vector<DataStoreData> defaults);

    // The records every game build declares (editor data of the loading scene).
    static std::vector<DataStoreData> StandardDefaults();

    void Awake() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // -1 when the key is undeclared, of another kind, or holds a value outside 32 bits.
    int32_t GetInt(const std::string& key);
    // Int records wide enough for Unix seconds (they are stored as 64-bit integers).
    int64_t GetLong(const std::string& key);
    float GetFloat(const std::string& key);
    bool GetBool(const std::string& key);
    // Nothing when the key is undeclared or of another kind.
    std::optional<std::string> GetString(const std::string& key);

    void SetInt(const std::string& key, int32_t value);
    void SetLong(const std::string& key, int64_t value);
    void SetBool(const std::string& key, bool value);
    void SetString(const std::string& key, const std::string& value);

    // Gives a String record its default again and returns it (empty when the key has no default).
    std::string ResetStringToDefault(const std::string& key);
    // Erases every stored setting of the game, not only the store's, and loads the defaults again.
    void ResetData();

    const std::vector<DataStoreData>& defaultData() const { return _defaultData; }

private:
    void LoadData();
    std::optional<std::string> GetData(const std::string& key, ValueType type);
    bool SetData(const std::string& key, ValueType setterType, std::string value);
    static std::string ReadStored(const std::string& key, ValueType type);
    static void WriteStored(const DataStoreData& record);

    std::vector<DataStoreData> _defaultData;
    std::map<std::string, DataStoreData> _data;
};

}  // namespace Pellow
