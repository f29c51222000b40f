/*
 * Fills a player's profile from a backend entity profile or from the local save records. Both
 * routes end in the same two record methods, each of which raises OnProfileUpdated, so a refresh
 * with both objects raises it twice. The equipped items are held as a pointer into a record, which
 * must therefore outlive its use here.
 */
#include "online/backend/PellowProfile.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "foundation/records/ClientPlayerInfo.h"

namespace Pellow {

PellowProfile::PellowProfile(const vb::hosted::EntityProfile& profile) {
    Refresh(profile);
}

PellowProfile::PellowProfile(std::string masterPlayerId, std::string titlePlayerId, ProfileEntityData* data,
                             const ReadOnlyEntityData* readOnly)
    : _masterPlayerID(std::move(masterPlayerId)), _titlePlayerID(std::move(titlePlayerId)) {
    // Either record may be null; its fields then keep their defaults, such as level 0 and an empty
    // name.
    if (data) RefreshProfileEntityData(data);
    if (readOnly) RefreshReadOnlyEntityData(*readOnly);
}

void PellowProfile::Refresh(const vb::hosted::EntityProfile& profile) {
    // An empty id leaves the known one in place.
    if (!profile.MasterPlayerAccountId.empty()) _masterPlayerID = profile.MasterPlayerAccountId;
    if (!profile.EntityId.empty()) _titlePlayerID = profile.EntityId;
    // The ids above are already updated by now; everything else keeps its earlier value.
    if (!profile.Objects) {
        vb::Log::Error("There was no entity objects for this profile, so we could not get the needed data for the PellowProfile");
        return;
    }
    auto missing = [](const char* key) {
        vb::Log::Error(std::string("There was no entity object with key ") + key +
                       ", or it was null/empty. Could not get the needed data for the PellowProfile");
    };
    auto data = profile.Objects->find("data");
    if (data != profile.Objects->end() && !data->second.EscapedDataObject.empty()) {
        auto record = std::make_shared<ProfileEntityData>();
        if (vb::RecordFromText(data->second.EscapedDataObject, *record)) {
            // Holds the parsed record for as long as the profile points into it. The previous
            // record may be freed here, so the next call must follow at once to move _equipedItems
            // to the new list.
            _ownData = record;
            RefreshProfileEntityData(_ownData.get());
        } else {
            missing("data");
        }
    } else {
        missing("data");
    }
    auto readOnly = profile.Objects->find("readonly");
    if (readOnly != profile.Objects->end() && !readOnly->second.EscapedDataObject.empty()) {
        // A local record is enough, because its values are copied out and no pointer to it is
        // kept.
        ReadOnlyEntityData record;
        if (vb::RecordFromText(readOnly->second.EscapedDataObject, record))
            RefreshReadOnlyEntityData(record);
        else
            missing("readonly");
    } else {
        missing("readonly");
    }
}

void PellowProfile::RefreshProfileEntityData(ProfileEntityData* data) {
    _equipedCharacter = data->EquipedCharacter.value_or("");
    // Points at the caller's list, so later changes to that record's items show through
    // EquipedItems without another refresh.
    _equipedItems = &data->EquipedItems;
    OnProfileUpdated.Invoke();
}

void PellowProfile::RefreshReadOnlyEntityData(const ReadOnlyEntityData& record) {
    _displayName = record.DisplayName;
    _avatarURL = record.AvatarURL.value_or("");
    _playerLevel = record.PlayerLevel;
    OnProfileUpdated.Invoke();
}

bool PellowProfile::IsOurProfile() const { return _masterPlayerID == ClientPlayerInfo::MasterPlayerID(); }

}  // namespace Pellow
