/*
 * Reads a record's stored text through the caller's parser and sets aside text that fails.
 */
#include "foundation/records/StoredRecordText.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"

namespace Pellow {

// Picks a free key and writes nothing. For "data" at second 100 it gives "data.damaged-100", then
// "data.damaged-100-2" if that is taken.
std::string StoredRecordText::BackupKeyFor(const std::string& key) {
    std::string base = key + ".damaged-" + std::to_string(vb::DateTime::UtcNow().ToUnixSeconds());
    std::string candidate = base;
    for (int n = 2; vb::StoredSettings::HasKey(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::optional<std::string> StoredRecordText::Read(const std::string& key, const Parser& parse) {
    std::string text = vb::StoredSettings::GetString(key, "");
    if (text.empty()) return std::nullopt;
    std::string error;
    if (parse(text, &error)) return text;
    std::string backup = BackupKeyFor(key);
    // The copy has to be written before returning, because callers answer an empty result by
    // saving a new record over the same key.
    vb::StoredSettings::SetString(backup, text);
    vb::Log::Error("Stored '" + key + "' does not read (" + error + "); a copy was kept under '" + backup +
                   "' and a new record is used");
    return std::nullopt;
}

}  // namespace Pellow
