#pragma once
#include <cstdint>
#include <string>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// The remote configuration's cache file "remoteConfig.json" in the save folder: one JSON object, item
// name → item, written compact. Created as {"":{}}. A file that does not parse as a JSON object (nested
// too deep, or larger than any reply could make it), or whose entries cannot be used, is renamed aside
// (remoteConfig.json.corrupt) with a warning and replaced by that initial content. Every
// write goes to a file beside it first and is then renamed over it, so a write cut short leaves the
// previous cache whole.
class Cache {
public:
    static std::string CachePath();
    static std::string CorruptPath() { return CachePath() + ".corrupt"; }
    // Twice the largest reply: a larger file was never written by a reply the client takes.
    static constexpr std::uintmax_t kMaxBytes = 8u << 20;

    static void Initialize() { CheckInitialization(); }
    // Writes the initial content when no file exists.
    static void CheckInitialization();
    // The parsed file (repaired first when it was not a JSON object).
    static vb::Json GetRoot();
    // Replaces the file; false (logged) when it could not be written.
    static bool SaveCache(const vb::Json& node);
    // Renames the file aside with a warning giving the reason, and starts again; the new content.
    static vb::Json SetAside(const std::string& why);

    static bool IsVariableCached(const std::string& key);
    static void AddNode(const vb::Json& node, const std::string& key);
    static void RemoveNode(const std::string& key);

    static vb::Json InitialContent();
};

}  // namespace Brightloop
