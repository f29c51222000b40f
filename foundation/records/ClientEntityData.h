#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/records/ProfileEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "hosted/EntityProfile.h"

namespace vb {
class Component;
}

namespace Pellow {

// Holds the player's two save records, loads them at start-up and writes both to the stored
// settings whenever either changes, stamping the changed one with TimeService::TimeNow.
class ClientEntityData {
public:
    static constexpr const char* cEntityDataKey = "entitydata";
    static constexpr const char* cReadOnlyEntityDataKey = "entityreadonlydata";
    static constexpr const char* cEntityType = "title_player_account";

    ClientEntityData();

    ProfileEntityData* Data() { return _data.get(); }
    ReadOnlyEntityData* ReadOnlyData() { return _readOnlyData.get(); }

    // At every start-up: reads both records; a missing (or damaged) one starts new and is saved at once,
    // a new profile record with the title data's default character.
    void LoadDataFromStorage();
    // After a change to Data / ReadOnlyData: stamp it, store both records, raise OnClientEntityDataSaved.
    void Save();
    void SaveReadOnly();
    // Both records to the stored settings, profile first; no stamp, no event.
    void SaveLocally();

    // Online chain step: asks the backend for the player's entity objects; the reply is handled when
    // it arrives (newer profile stamp wins, the backend's read-only record always wins).
    vb::Routine SyncWithRemote();
    void HandleEntityProfile(const vb::hosted::EntityProfile& profile);
    // With the profile the object came in, the merged profile becomes the cached own profile.
    void ProcessEntityObject(vb::hosted::EntityObject& object, const vb::hosted::EntityProfile* profile = nullptr);
    void ProcessEntityReadOnlyObject(const vb::hosted::EntityObject& object);
    void UploadToRemote();

    vb::Event<> OnClientEntityDataSaved;
    // After the read-only record (the wallet's balances) was replaced by another copy.
    vb::Event<> OnReadOnlyDataReplaced;

private:
    std::unique_ptr<ProfileEntityData> _data;
    std::unique_ptr<ReadOnlyEntityData> _readOnlyData;
};

}  // namespace Pellow
