/*
 * Keeps the player's two save records in memory, in the stored settings and in step with the
 * backend. LoadDataFromStorage must run first, since it creates the records that the saves stamp
 * and write. A local change goes through a save, which stamps the record, refreshes the cached own
 * profile, stores both records and raises the event. A sync goes the other way: the reply is split
 * by object name, the profile record is settled by comparing stamps, and the read-only record is
 * taken from the backend whenever it parses.
 */
#include "foundation/records/ClientEntityData.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/records/StoredRecordText.h"
#include "foundation/time/TimeService.h"
#include "foundation/titledata/TitleDataService.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"

namespace Pellow {

ClientEntityData::ClientEntityData() = default;

// Each record is parsed into a local value first and moved into place only when reading succeeded,
// so a damaged text cannot leave a half-filled record behind.
void ClientEntityData::LoadDataFromStorage() {
    bool newProfile = false, newReadOnly = false;
    ProfileEntityData profile;
    auto profileText = StoredRecordText::Read(
        cEntityDataKey, [&](const std::string& text, std::string* error) {
            return ProfileEntityData::FromJson(text, profile, error);
        });
    if (!profileText) {
        vb::Log::Info("No entity data found in storage");
        _data = std::make_unique<ProfileEntityData>();
        _data->EquipedCharacter = TitleDataService::PellowTitleData().Equipment.DefaultEquipedCharacter;
        newProfile = true;
    } else {
        _data = std::make_unique<ProfileEntityData>(std::move(profile));
        vb::Log::Info("Loaded entity data from storage: " + *profileText);
    }

    ReadOnlyEntityData readOnly;
    auto readOnlyText = StoredRecordText::Read(
        cReadOnlyEntityDataKey, [&](const std::string& text, std::string* error) {
            return ReadOnlyEntityData::FromJson(text, readOnly, error);
        });
    if (!readOnlyText) {
        _readOnlyData = std::make_unique<ReadOnlyEntityData>();
        newReadOnly = true;
    } else {
        _readOnlyData = std::make_unique<ReadOnlyEntityData>(std::move(readOnly));
    }

    // Saving waits until both records exist, because each save writes both. When both are new,
    // Save stores the read-only record still unstamped, and SaveReadOnly then stamps it and stores
    // it again.
    if (newProfile) Save();
    if (newReadOnly) SaveReadOnly();
}

namespace {
// With a backend login the own profile in the profile cache follows the records. Until the backend's
// copy is cached under the logged-in id (the first sync files it), the own profile of the player-info
// holder is the one refreshed: a save never fetches the player's own profile.
void RefreshOwnCachedProfile(const std::function<void(PellowProfile&)>& refresh) {
    auto* profiles = ServiceLocator::Service<ProfileService>::Get();
    if (!profiles || !profiles->IsLoggedIn()) return;
    // The cache is asked first, by the logged-in title id; the holder's own profile is the
    // fallback. When neither is there, as while Init is still loading the records, the refresh is
    // skipped and the save goes on.
    ProfileCache::ProfilePtr own = profiles->ProfileCache().Find(ClientPlayerInfo::TitlePlayerID());
    if (!own && profiles->ClientPlayerInfo()) own = profiles->ClientPlayerInfo()->SharedProfile();
    if (own) refresh(*own);
}
}  // namespace

void ClientEntityData::Save() {
    if (!_data) return;
    // Stamped before the refresh and the store, so the cached profile and the stored text carry
    // the same time. This stamp is what the next sync compares, so a change stored without it
    // would not count as newer than the backend's copy.
    _data->LastUpdated = TimeService::TimeNow();
    RefreshOwnCachedProfile([this](PellowProfile& profile) {
        if (_data) profile.RefreshProfileEntityData(_data.get());
    });
    SaveLocally();
    OnClientEntityDataSaved.Invoke();
}

void ClientEntityData::SaveReadOnly() {
    if (!_readOnlyData) return;
    _readOnlyData->LastUpdated = TimeService::TimeNow();
    RefreshOwnCachedProfile([this](PellowProfile& profile) {
        if (_readOnlyData) profile.RefreshReadOnlyEntityData(*_readOnlyData);
    });
    SaveLocally();
    OnClientEntityDataSaved.Invoke();
}

// Skips a record that does not exist yet, leaving its stored text as it was.
void ClientEntityData::SaveLocally() {
    if (_data) vb::StoredSettings::SetString(cEntityDataKey, _data->ToJson());
    if (_readOnlyData) vb::StoredSettings::SetString(cReadOnlyEntityDataKey, _readOnlyData->ToJson());
}

// Ends after one frame, not when the reply comes; a request error is only logged and the local
// records stay in use. The callback uses this object directly, so it must live until the reply has
// arrived.
vb::Routine ClientEntityData::SyncWithRemote() {
    vb::hosted::GameBackend::Instance().GetEntityProfile(
        ClientPlayerInfo::TitlePlayerID(), cEntityType,
        [this](const vb::hosted::EntityProfile& profile) { HandleEntityProfile(profile); },
        [](const vb::hosted::BackendError& error) { vb::Log::Error(error.GenerateErrorReport()); });
    co_await vb::WaitForNextFrame();
}

void ClientEntityData::HandleEntityProfile(const vb::hosted::EntityProfile& profile) {
    if (!profile.Objects) {
        vb::Log::Error("No entity objects found");
        return;
    }
    // A copy, because ProcessEntityObject rewrites the object it is given while the received
    // profile is const. The two objects are handled independently: a missing one is logged and the
    // other is still processed.
    auto objects = *profile.Objects;
    if (auto it = objects.find(ProfileEntityData::cObjectName); it != objects.end())
        ProcessEntityObject(it->second, &profile);
    else
        vb::Log::Error(std::string("No entity object found with key '") + ProfileEntityData::cObjectName + "'");
    if (auto it = objects.find(ReadOnlyEntityData::cObjectName); it != objects.end())
        ProcessEntityReadOnlyObject(it->second);
    else
        vb::Log::Error(std::string("No entity object found with key '") + ReadOnlyEntityData::cObjectName + "'");
}

// Settles the profile record by whole ticks. With local 200, a remote 150 causes an upload, a
// remote 300 replaces the local record, and a remote 200 changes neither. A remote text that does
// not parse returns early, so nothing is uploaded, stored or cached.
void ClientEntityData::ProcessEntityObject(vb::hosted::EntityObject& object, const vb::hosted::EntityProfile* profile) {
    ProfileEntityData remote;
    std::string error;
    if (!ProfileEntityData::FromJson(object.EscapedDataObject, remote, &error)) {
        vb::Log::Error("Remote entity data does not read (" + error + "); keeping the local record");
        return;
    }
    if (!_data) _data = std::make_unique<ProfileEntityData>();
    int64_t local = _data->LastUpdated.Ticks(), theirs = remote.LastUpdated.Ticks();
    if (theirs == local) {
        vb::Log::Info("Entity Data is in sync");
    } else if (theirs < local) {
        vb::Log::Info("Local entity data '" + _data->LastUpdated.ToString() + "' is more up to date than remote '" +
                      remote.LastUpdated.ToString() + "', uploading..");
        UploadToRemote();
    } else {
        vb::Log::Info("Remote entity data '" + remote.LastUpdated.ToString() + "' is more up to date than local '" +
                      _data->LastUpdated.ToString() + "', using remote data instead of local");
        *_data = std::move(remote);
        // SaveLocally and not Save: a new stamp would make this copy look newer than the
        // backend's, and the next sync would upload it for nothing.
        SaveLocally();
    }
    // From here the object holds the winning record, whichever side it came from, so the cached
    // profile below never shows the losing one.
    object.EscapedDataObject = _data->ToJson();
    // The backend's copy, with the record as it now stands, is the own profile from here on.
    auto* profiles = ServiceLocator::Service<ProfileService>::Get();
    if (profile && profiles) {
        vb::hosted::EntityProfile merged = *profile;
        if (!merged.Objects) merged.Objects.emplace();
        (*merged.Objects)[ProfileEntityData::cObjectName] = object;
        auto own = profiles->ProfileCache().AddEntityProfileToCache(merged);
        // The cache and the player-info holder share this one profile object, so a later save
        // refreshes it for both.
        if (auto* info = profiles->ClientPlayerInfo()) info->SetProfile(own);
    }
}

void ClientEntityData::ProcessEntityReadOnlyObject(const vb::hosted::EntityObject& object) {
    ReadOnlyEntityData remote;
    std::string error;
    if (!ReadOnlyEntityData::FromJson(object.EscapedDataObject, remote, &error)) {
        vb::Log::Error("Remote read-only entity data does not read (" + error + "); keeping the local record");
        return;
    }
    // Replaces the whole object without comparing stamps. Pointers taken earlier from
    // ReadOnlyData() end here, so users must ask for it again; the event is raised only once the
    // new record is in place and stored.
    _readOnlyData = std::make_unique<ReadOnlyEntityData>(std::move(remote));
    SaveLocally();
    OnReadOnlyDataReplaced.Invoke();
}

// Sends the profile record only; the read-only record is never uploaded from here. The local copy
// is already stored, so a failed upload is just logged, and the next sync finds the local stamp
// still newer.
void ClientEntityData::UploadToRemote() {
    if (!_data) return;
    vb::hosted::EntityObject object{ProfileEntityData::cObjectName, _data->ToJson()};
    vb::hosted::GameBackend::Instance().SetObject(
        ClientPlayerInfo::TitlePlayerID(), cEntityType, object, [] { vb::Log::Info("Uploaded entity data"); },
        [](const vb::hosted::BackendError& error) {
            vb::Log::Error("ClientEntityData.RefreshFromRemote error: " + error.ErrorMessage);
        });
}

}  // namespace Pellow
