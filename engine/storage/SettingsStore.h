#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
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
// A change that could not be written (a full disk, the file locked by another process) stays pending
// and is written with the next change, Save or Close. Until Open succeeds (and after Close) the store
// lives in memory only. Thread-safe.
class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the database, creating folders as needed, and loads every value. A file that is
    // not a database or fails its integrity check is renamed to "<path>.damaged-<unix seconds>" and a
    // fresh one started. A row whose value does not match its type is kept under
    // "<key>.damaged-<unix seconds>" (with the type its value has), so the key reads as missing and a
    // new value never overwrites the old one. A file that can be read but not written (a read-only
    // folder, a full disk) is loaded read-only: changes are then kept in memory only (logged once).
    // False (logged as an error) when the file cannot be used at all; the store is then empty and in
    // memory.
    bool Open(const std::filesystem::path& path);
    // Makes everything durable and closes the file; the store is then empty and in memory.
    void Close();
    bool IsOpen() const;
    // Open, but on a file that cannot be written: nothing changed in this run will be kept.
    bool IsReadOnly() const;
    std::filesystem::path Path() const;
    // Keys whose value in memory (or deletion) is not on disk yet; sorted.
    std::vector<std::string> PendingKeys() const;

    // Each replaces the key's value and type. False (logged) when the file could not be written; the
    // value is still kept in memory for this session and written with the next change that succeeds.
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

    // Writes whatever is pending, syncs the log to disk and folds it into the database file, so that
    // the values also survive losing power. Writes are already safe from the process being killed
    // without it. False when something is still not on disk.
    bool Save();

    // While a batch is open, changes stay in memory; closing the outermost one writes all of them in
    // one transaction, so that a process killed in between keeps every change of the batch or none.
    // False from EndBatch when they could not be written (they stay pending, as any change does).
    void BeginBatch();
    bool EndBatch();

private:
    using Value = std::variant<int64_t, float, std::string>;
    enum class OpenResult { Ok, Damaged, Failed };
    enum class Mode { ReadWrite, ReadOnly, Immutable };

    bool Write(std::string_view key, Value value);
    OpenResult OpenDatabase(Mode mode, std::string& error);
    void SetAsideMismatchedRows(const std::vector<std::pair<std::string, Value>>& rows);
    bool SetAside(const std::string& reason);
    void CloseDatabase();
    // Writes every pending change in one transaction; false (logged) when it could not.
    bool Flush();
    bool Step(sqlite3_stmt* statement);
    std::string UniqueBackupKey(const std::string& key) const;

    mutable std::mutex _mutex;
    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    bool _readOnly = false;
    std::map<std::string, Value, std::less<>> _values;
    // Changed in memory but not yet on disk: these keys (written or deleted), after clearing every
    // row first when _clearPending.
    std::set<std::string, std::less<>> _pending;
    bool _clearPending = false;
    bool _failing = false;
    int _batchDepth = 0;
};

}  // namespace vb
