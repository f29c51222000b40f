/*
 * Keeps one player data record in memory and mirrors it to the stored settings. Text from storage
 * or from the backend is first parsed into a separate record, which replaces the held one only
 * when it reads. A replacement from the backend is saved at once. Pointers obtained from Data() do
 * not survive a load or an accepted refresh.
 */
#include "foundation/records/ClientPlayerData.h"

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/StoredRecordText.h"

namespace Pellow {

void ClientPlayerData::LoadDataFromStorage() {
    PlayerData record;
    // The parser fills record as a side effect; the returned text only tells whether that worked.
    auto text = StoredRecordText::Read(cStorageKey, [&](const std::string& t, std::string* error) {
        return PlayerData::CreateFromJson(t, record, error);
    });
    if (!text) {
        vb::Log::Info("No playerdata found in storage");
        _data = std::make_unique<PlayerData>();
        Save();
        return;
    }
    _data = std::make_unique<PlayerData>(std::move(record));
}

void ClientPlayerData::Save() {
    if (!_data) return;
    _data->TitleDataVersion = "development";
    vb::StoredSettings::SetString(cStorageKey, _data->ConvertToJson());
}

void ClientPlayerData::RefreshUsingRemoteData(const std::map<std::string, std::string>* userData) {
    if (!userData) return;
    auto it = userData->find("data");
    if (it == userData->end() || it->second.empty()) return;
    PlayerData record;
    std::string error;
    if (!PlayerData::CreateFromJson(it->second, record, &error)) {
        vb::Log::Error("Remote player data does not read: " + error);
        return;
    }
    _data = std::make_unique<PlayerData>(std::move(record));
    Save();
}

}  // namespace Pellow
