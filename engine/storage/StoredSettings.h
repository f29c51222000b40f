#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace vb {

// The game's stored settings: one SettingsStore for the whole engine behind static calls. The engine
// opens "settings.db" in the persistent data folder at start; before that (and in unit tests) the
// values live in memory, so code that stores settings runs without a file.
class StoredSettings {
public:
    // Values set before Open are dropped: the file's values are the game's.
    static bool Open(const std::filesystem::path& path) { return Store().Open(path); }
    // Saves and closes the file; the settings are then empty and in memory.
    static void Close() { Store().Close(); }
    // A fresh, empty store in memory (closing the file if one is open).
    static void UseInMemory() { Store().Close(); }
    static bool IsPersistent() { return Store().IsOpen(); }
    // The save was loaded from a file that cannot be written: this run's progress will not be kept.
    static bool IsReadOnly() { return Store().IsReadOnly(); }

    static bool SetInt(std::string_view key, int32_t value) { return Store().SetInt(key, value); }
    static bool SetLong(std::string_view key, int64_t value) { return Store().SetLong(key, value); }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0) { return Store().GetLong(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    static std::vector<std::string> Keys() { return Store().Keys(); }
    static bool Save() { return Store().Save(); }

    static SettingsStore& Store();

    // Changes made while a Batch lives are written together, in one transaction, when the outermost
    // one ends: a payout and the record that it was paid reach the disk together or not at all.
    class Batch {
    public:
        Batch() { Store().BeginBatch(); }
        ~Batch() { Store().EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

}  // namespace vb
