// Stored records: any text stored under a save record's key reads as that record or is refused
// (and kept aside); a record that reads writes back as text that reads again to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/StoredSettings.h"
#include "foundation/records/PlayerData.h"
#include "foundation/records/ProfileEntityData.h"
#include "foundation/records/ReadOnlyEntityData.h"
#include "foundation/records/ReadOnlyPlayerData.h"
#include "foundation/records/StoredRecordText.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <class Record>
void RoundTrip(const std::string& text, bool (*read)(const std::string&, Record&, std::string*),
               std::string (Record::*write)() const) {
    Record record;
    std::string error;
    if (!read(text, record, &error)) {
        if (error.empty()) __builtin_trap();
        return;
    }
    std::string written = (record.*write)();
    Record again;
    if (!read(written, again, &error) || (again.*write)() != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    VelbrookFuzz::QuietLog();
    vb::StoredSettings::UseInMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    using namespace Pellow;
    RoundTrip<ProfileEntityData>(text, &ProfileEntityData::FromJson, &ProfileEntityData::ToJson);
    RoundTrip<ReadOnlyEntityData>(text, &ReadOnlyEntityData::FromJson, &ReadOnlyEntityData::ToJson);
    RoundTrip<PlayerData>(text, &PlayerData::CreateFromJson, &PlayerData::ConvertToJson);
    RoundTrip<ReadOnlyPlayerData>(text, &ReadOnlyPlayerData::CreateFromJson, &ReadOnlyPlayerData::ConvertToJson);

    // A damaged stored text is kept under a key of its own before anything replaces it.
    vb::StoredSettings::SetString("entitydata", text);
    bool read = StoredRecordText::Read("entitydata", [](const std::string& t, std::string* error) {
                    ProfileEntityData record;
                    return ProfileEntityData::FromJson(t, record, error);
                }).has_value();
    if (!read && !text.empty() && vb::StoredSettings::Keys().size() < 2) __builtin_trap();
    vb::StoredSettings::DeleteAll();
    return 0;
}
