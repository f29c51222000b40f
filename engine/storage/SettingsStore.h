#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vb {

// Typed values by key in one SQLite table, one type per key (a 64-bit integer, a float or a string).
// Reads come from a cache held in memory; every Set and Delete is its own transaction, written to the
// write-ahead log before the call returns, so a killed process loses nothing it was told was written.
// Until Open succeeds (and after Close) the store lives in memory only. Thread-safe.
class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the database, creating folders as needed, and loads every value. A file that is
    // not a database or fails its integrity check is renamed to "<path>.damaged-<unix seconds>" and a
    // fresh one started. False (logged as an error) when the file cannot be used; the store is then
    // empty and in memory.
    bool Open(const std::filesystem::path& path);
    // Makes everything durable and closes the file; the store is then empty and in memory.
    void Close();
    bool IsOpen() const;
    std::filesystem::path Path() const;

    // Each replaces the key's value and type. False (logged) when the file could not be written; the
    // value is still kept in memory for this session.
    bool SetInt(std::string_view key, int32_t value) { return SetLong(key, value); }
    bool SetLong(std::string_view key, int64_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // The stored value, or defaultValue when the key is missing or holds another type. Ints and longs
    // share one integer type; GetInt gives the default for a stored integer outside the int32 range.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Sorted.
    std::vector<std::string> Keys() const;

    // Syncs the log to disk and folds it into the database file, so that the values also survive
    // losing power. Writes are already safe from the process being killed without it.
    bool Save();

private:
    using Value = std::variant<int64_t, float, std::string>;
    enum class OpenResult { Ok, Damaged, Failed };

    bool Write(std::string_view key, Value value);
    OpenResult OpenDatabase(std::string& error);
    bool SetAside(const std::string& reason);
    void CloseDatabase();
    bool Execute(sqlite3_stmt* statement, const char* verb, std::string_view key);

    mutable std::mutex _mutex;
    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace vb
