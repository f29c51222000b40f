#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/records/ReadOnlyPlayerData.h"

namespace Pellow {

// Holds ReadOnlyPlayerData; empty until the backend's combined-info reply fills it.
class ClientReadOnlyPlayerData {
public:
    static constexpr const char* cStorageKey = "readOnlyData";

    ReadOnlyPlayerData* Data() { return _data.get(); }

    // False when nothing was stored (a new record is then saved).
    bool LoadDataFromStorage();
    // Logs an error while empty; else stores the record under "readOnlyData" ("development" version).
    void SaveLocally();
    // The backend's read-only data: a non-empty "data" entry replaces the record, an empty one changes
    // nothing, a missing map or entry means a new player (a new record is saved).
    void RefreshUsingRemoteData(const std::map<std::string, std::string>* readOnlyData);
    void RefreshFromJSON(const std::string& json);
    void UpdateClaimedMailGifts(const std::set<std::string>& claimed);

private:
    std::unique_ptr<ReadOnlyPlayerData> _data;
};

}  // namespace Pellow
