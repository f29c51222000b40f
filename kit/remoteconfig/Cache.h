#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// The remote configuration's cache file "remoteConfig.json" in the save folder: one JSON object, item
// name → item, written compact. Created as {"":{}}. A file that does not parse as a JSON object is
// renamed aside (remoteConfig.json.corrupt) with a warning and replaced by that initial content. Every
// write goes to a file beside it first and is then renamed over it, so a write cut short leaves the
// previous cache whole.
class Cache {
public:
    static std::string CachePath();
    static std::string CorruptPath() { return CachePath() + ".corrupt"; }

    static void Initialize() { CheckInitialization(); }
    // Writes the initial content when no file exists.
    static void CheckInitialization();
    // The parsed file (repaired first when it was not a JSON object).
    static vb::Json GetRoot();
    // Replaces the file; false (logged) when it could not be written.
    static bool SaveCache(const vb::Json& node);

    static bool IsVariableCached(const std::string& key);
    static void AddNode(const vb::Json& node, const std::string& key);
    static void RemoveNode(const std::string& key);

    static vb::Json InitialContent();
};

}  // namespace Brightloop
