/*
 * Keeps the backend-controlled player record in memory with a copy in the stored settings. Loading
 * and refreshing both end with a held record that is either the parsed one or a new default one,
 * except when a backend text is empty or does not read, which leaves the current state alone.
 * Every replacement other than a successful load is saved at once.
 */
#include "foundation/records/ClientReadOnlyPlayerData.h"

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/StoredRecordText.h"

namespace Pellow {

bool ClientReadOnlyPlayerData::LoadDataFromStorage() {
    ReadOnlyPlayerData record;
    auto text = StoredRecordText::Read(cStorageKey, [&](const std::string& t, std::string* error) {
        return ReadOnlyPlayerData::CreateFromJson(t, record, error);
    });
    if (!text) {
        vb::Log::Info("No readonly playerdata found in storage");
        _data = std::make_unique<ReadOnlyPlayerData>();
        SaveLocally();
        return false;
    }
    _data = std::make_unique<ReadOnlyPlayerData>(std::move(record));
    return true;
}

void ClientReadOnlyPlayerData::SaveLocally() {
    if (!_data) {
        vb::Log::Error("We cant save the ReadOnlyPlayerData data as it is null");
        return;
    }
    _data->TitleDataVersion = "development";
    vb::StoredSettings::SetString(cStorageKey, _data->ConvertToJson());
}

// Three outcomes: no map or no "data" entry resets even an already filled record to defaults, an
// empty entry keeps what is held, and a non-empty entry goes through RefreshFromJSON.
void ClientReadOnlyPlayerData::RefreshUsingRemoteData(const std::map<std::string, std::string>* readOnlyData) {
    if (readOnlyData) {
        auto it = readOnlyData->find("data");
        if (it != readOnlyData->end()) {
            if (!it->second.empty()) RefreshFromJSON(it->second);
            return;
        }
    }
    vb::Log::Info("No ReadOnlyPlayerData with key data was found, probably a new player");
    _data = std::make_unique<ReadOnlyPlayerData>();
    SaveLocally();
}

void ClientReadOnlyPlayerData::RefreshFromJSON(const std::string& json) {
    ReadOnlyPlayerData record;
    std::string error;
    // Parsing into a local record means a bad reply costs nothing: the held record and its stored
    // copy stay as they were.
    if (!ReadOnlyPlayerData::CreateFromJson(json, record, &error)) {
        vb::Log::Error("Read-only player data does not read: " + error);
        return;
    }
    _data = std::make_unique<ReadOnlyPlayerData>(std::move(record));
    SaveLocally();
}

// Replaces the whole set instead of merging, so the caller has to pass the earlier claims along
// with the new ones.
void ClientReadOnlyPlayerData::UpdateClaimedMailGifts(const std::set<std::string>& claimed) {
    if (!_data) {
        vb::Log::Error("We cant save the ReadOnlyPlayerData data as it is null");
        return;
    }
    _data->ClaimedMailGifts = claimed;
    SaveLocally();
}

}  // namespace Pellow
