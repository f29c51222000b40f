#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace vb {

namespace {

// The type column: what a key holds. Stored so that a float that happens to be whole stays a float.
enum StoredType : int { IntegerType = 0, FloatType = 1, StringType = 2 };

constexpr int SchemaVersion = 1;

bool IsDamage(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr && sqlite3_errcode(db) == rc) {
        std::string detail = sqlite3_errmsg(db);
        if (detail != text) text += ": " + detail;
    }
    return text;
}

// Runs SQL that takes no parameters (the schema and pragmas only; data never goes through here).
int Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

bool SameValue(const std::variant<int64_t, float, std::string>& a, const std::variant<int64_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats: -0 and 0 differ on disk, and NaN should still compare equal to itself.
    if (auto fa = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::filesystem::path& path) {
    std::lock_guard lock(_mutex);
    CloseDatabase();
    _values.clear();
    _path = path;

    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        Log::Error("Stored settings: cannot create the folder " + path.parent_path().string() + ": " + ec.message());
        _path.clear();
        return false;
    }

    std::string error;
    OpenResult result = OpenDatabase(error);
    if (result == OpenResult::Damaged) {
        CloseDatabase();
        _values.clear();
        if (SetAside(error)) result = OpenDatabase(error);
        else result = OpenResult::Failed;
    }
    if (result != OpenResult::Ok) {
        Log::Error("Stored settings: cannot open " + path.string() + ": " + error + "; keeping settings in memory");
        CloseDatabase();
        _values.clear();
        _path.clear();
        return false;
    }
    return true;
}

SettingsStore::OpenResult SettingsStore::OpenDatabase(std::string& error) {
    auto fail = [&](int rc) {
        error = Describe(_db, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(_db, 1);
    // Another process (a second copy of the game, a tool) may hold the file for a moment.
    sqlite3_busy_timeout(_db, 2000);

    // WAL with NORMAL sync: a commit is in the log file when it returns, which survives the process
    // being killed; Save syncs the log for power loss. Reading the mode is also the first read of the
    // file, where a file that is not a database shows.
    if ((rc = Run(_db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = Run(_db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);

    // One finding is enough to know the file is damaged, and keeps the log line short.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA integrity_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict =
        rc == SQLITE_ROW && sqlite3_column_text(check, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        error = "integrity check failed: " + verdict;
        return OpenResult::Damaged;
    }

    rc = Run(_db,
             "CREATE TABLE IF NOT EXISTS settings ("
             "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return fail(rc);
    Run(_db, ("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM settings", -1, &select, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)), sqlite3_column_bytes(select, 0));
        int type = sqlite3_column_int(select, 1);
        int column = sqlite3_column_type(select, 2);
        if (type == IntegerType && column == SQLITE_INTEGER) {
            _values[key] = static_cast<int64_t>(sqlite3_column_int64(select, 2));
        } else if (type == FloatType && column == SQLITE_FLOAT) {
            _values[key] = static_cast<float>(sqlite3_column_double(select, 2));
        } else if (type == FloatType && column == SQLITE_NULL) {
            // SQLite keeps NaN as NULL.
            _values[key] = std::numeric_limits<float>::quiet_NaN();
        } else if (type == StringType && column == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            _values[key] = std::string(text ? text : "", sqlite3_column_bytes(select, 2));
        } else {
            Log::Warning("Stored settings: ignoring key \"" + key + "\" in " + _path.string() +
                         ": its value does not match its type");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc);

    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&_upsert,
         "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&_delete, "DELETE FROM settings WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM settings"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

bool SettingsStore::SetAside(const std::string& reason) {
    namespace fs = std::filesystem;
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    std::string base = _path.string() + ".damaged-" + std::to_string(now);
    // Twice damaged within a second still keeps both copies.
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(_path, target, ec);
    if (ec) {
        Log::Error("Stored settings: " + _path.string() + " is damaged (" + reason + ") and cannot be set aside: " +
                   ec.message());
        return false;
    }
    // The log and index belong to the damaged file; a fresh database must not pick them up.
    fs::path wal = _path.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, target + "-wal", ec);
    fs::remove(_path.string() + "-shm", ec);
    Log::Warning("Stored settings: " + _path.string() + " is damaged (" + reason + "); set aside as " + target +
                 " and starting afresh");
    return true;
}

void SettingsStore::CloseDatabase() {
    for (sqlite3_stmt** s : {&_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db != nullptr) {
        // Closing the last connection checkpoints the log into the database file.
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
}

void SettingsStore::Close() {
    std::lock_guard lock(_mutex);
    CloseDatabase();
    _values.clear();
    _path.clear();
}

bool SettingsStore::IsOpen() const {
    std::lock_guard lock(_mutex);
    return _db != nullptr;
}

std::filesystem::path SettingsStore::Path() const {
    std::lock_guard lock(_mutex);
    return _path;
}

bool SettingsStore::Execute(sqlite3_stmt* statement, const char* verb, std::string_view key) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    std::string what = verb;
    if (!key.empty()) what += " \"" + std::string(key) + "\"";
    Log::Error("Stored settings: cannot " + what + " in " + _path.string() + ": " + Describe(_db, rc));
    return false;
}

bool SettingsStore::Write(std::string_view key, Value value) {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // Games set the same value every frame; only changes reach the disk.
    if (it != _values.end() && SameValue(it->second, value)) return true;
    if (it == _values.end()) it = _values.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    if (_db == nullptr) return true;

    // Bound parameters only: keys and values come from players and data.
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const Value& stored = it->second;
    if (auto i = std::get_if<int64_t>(&stored)) {
        sqlite3_bind_int(_upsert, 2, IntegerType);
        sqlite3_bind_int64(_upsert, 3, *i);
    } else if (auto f = std::get_if<float>(&stored)) {
        sqlite3_bind_int(_upsert, 2, FloatType);
        sqlite3_bind_double(_upsert, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(stored);
        sqlite3_bind_int(_upsert, 2, StringType);
        sqlite3_bind_text(_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Execute(_upsert, "write", key);
}

bool SettingsStore::SetLong(std::string_view key, int64_t value) { return Write(key, value); }
bool SettingsStore::SetFloat(std::string_view key, float value) { return Write(key, value); }
bool SettingsStore::SetString(std::string_view key, std::string_view value) { return Write(key, std::string(value)); }

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    int64_t value = GetLong(key, defaultValue);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return defaultValue;
    return static_cast<int32_t>(value);
}

int64_t SettingsStore::GetLong(std::string_view key, int64_t defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int64_t* value = std::get_if<int64_t>(&it->second);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

bool SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return true;
    _values.erase(it);
    if (_db == nullptr) return true;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Execute(_delete, "delete", key);
}

bool SettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
    if (_db == nullptr) return true;
    return Execute(_deleteAll, "delete all keys", {});
}

std::vector<std::string> SettingsStore::Keys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

bool SettingsStore::Save() {
    std::lock_guard lock(_mutex);
    if (_db == nullptr) return true;
    // FULL syncs the log, copies it into the database file and syncs that too.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error("Stored settings: cannot save " + _path.string() + ": " + Describe(_db, rc));
    return false;
}

}  // namespace vb
