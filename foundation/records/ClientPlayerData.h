#pragma once
#include <map>
#include <memory>
#include <string>

#include "foundation/records/PlayerData.h"

namespace Pellow {

// Holds PlayerData; empty until the backend's combined-info reply fills it, so offline every save
// does nothing.
class ClientPlayerData {
public:
    static constexpr const char* cStorageKey = "data";

    PlayerData* Data() { return _data.get(); }

    void LoadDataFromStorage();
    // Stores the record under "data" with TitleDataVersion "development"; nothing while empty.
    void Save();
    // The backend's user data: a non-empty "data" entry replaces the record; anything else changes nothing.
    void RefreshUsingRemoteData(const std::map<std::string, std::string>* userData);

private:
    std::unique_ptr<PlayerData> _data;
};

}  // namespace Pellow
