#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Pellow {

// Reading a save record's stored text. A text that does not read (malformed, wrong types, cut short)
// counts as missing, but only after it has been copied under "<key>.damaged-<unix seconds>" and the
// copy's key logged, so a bad write or a bad build never silently throws away a player's progress.
class StoredRecordText {
public:
    // parse: true when the text is the record (with the reason in its second argument otherwise).
    using Parser = std::function<bool(const std::string& text, std::string* error)>;

    // The stored text when it parses; nothing when the key is missing, empty or damaged.
    static std::optional<std::string> Read(const std::string& key, const Parser& parse);
    // The key the damaged text was copied to last (empty when none); for logs and tests.
    static std::string BackupKeyFor(const std::string& key);
};

}  // namespace Pellow
