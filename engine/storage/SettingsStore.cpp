#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cctype>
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

namespace {
// What differs from the settings table this store writes (key TEXT PRIMARY KEY, type, value); empty
// when it is that table.
std::string OtherSchema(sqlite3* db) {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &info, nullptr) != SQLITE_OK) return "unreadable";
    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    while (sqlite3_step(info) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
        if (columns.back() == "key" && sqlite3_column_int(info, 5) == 1) keyIsPrimary = true;
    }
    sqlite3_finalize(info);
    std::string found;
    for (const std::string& c : columns) found += (found.empty() ? "" : ", ") + c;
    if (columns != std::vector<std::string>{"key", "type", "value"}) return "columns " + found;
    if (!keyIsPrimary) return "its key is no primary key";
    return {};
}
}  // namespace

bool SettingsStore::Open(const std::filesystem::path& path) {
    std::lock_guard lock(_mutex);
    CloseDatabase();
    _values.clear();
    _pending.clear();
    _clearPending = false;
    _failing = false;
    _path = path;

    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string folderError = ec ? "cannot create the folder " + path.parent_path().string() + ": " + ec.message() : "";

    std::string error = folderError;
    OpenResult result = folderError.empty() ? OpenDatabase(Mode::ReadWrite, error) : OpenResult::Failed;
    if (result == OpenResult::Damaged) {
        CloseDatabase();
        _values.clear();
        if (SetAside(error)) result = OpenDatabase(Mode::ReadWrite, error);
        else result = OpenResult::Failed;
    }
    if (result == OpenResult::Failed && std::filesystem::is_regular_file(path, ec)) {
        // A save that can be read is the player's progress: show it, even if nothing new can be kept.
        std::string writeError = error;
        CloseDatabase();
        _values.clear();
        result = OpenDatabase(Mode::ReadOnly, error);
        if (result != OpenResult::Ok) {
            CloseDatabase();
            _values.clear();
            // A write-ahead log needs its index file; a folder that cannot hold one is read as it is.
            result = OpenDatabase(Mode::Immutable, error);
        }
        if (result == OpenResult::Ok) {
            _readOnly = true;
            Log::Error("Stored settings: " + path.string() + " cannot be written (" + writeError +
                       "); loaded read-only: progress will not be kept");
            return true;
        }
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

SettingsStore::OpenResult SettingsStore::OpenDatabase(Mode mode, std::string& error) {
    auto fail = [&](int rc) {
        error = Describe(_db, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };
    // The file reads as a database, but what it holds is not our table: in a writable folder it is
    // set aside (kept) and a fresh one made, as for any other damage.
    auto schemaFail = [&](int rc) {
        error = Describe(_db, rc);
        return IsDamage(rc) || (mode == Mode::ReadWrite && (rc & 0xff) == SQLITE_ERROR) ? OpenResult::Damaged
                                                                                       : OpenResult::Failed;
    };
    int rc = SQLITE_OK;
    if (mode == Mode::ReadWrite) {
        rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else if (mode == Mode::ReadOnly) {
        rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr);
    } else {
        // The path as a URI: every character but the unreserved ones and '/' escaped.
        std::string uri = "file:";
        for (unsigned char c : _path.string()) {
            if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
                uri += static_cast<char>(c);
            } else {
                const char* hex = "0123456789ABCDEF";
                uri += '%';
                uri += hex[c >> 4];
                uri += hex[c & 15];
            }
        }
        uri += "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(_db, 1);
    // Another process (a second copy of the game, a tool) may hold the file for a moment.
    sqlite3_busy_timeout(_db, 2000);

    if (mode == Mode::ReadWrite) {
        // WAL with NORMAL sync: a commit is in the log file when it returns, which survives the process
        // being killed; Save syncs the log for power loss. Reading the mode is also the first read of
        // the file, where a file that is not a database shows.
        if ((rc = Run(_db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
        if ((rc = Run(_db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
        // SQLite opens a write-protected file read-only without saying so.
        if (sqlite3_db_readonly(_db, "main") != 0) {
            error = "the file is write-protected";
            return OpenResult::Failed;
        }
    }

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

    if (mode == Mode::ReadWrite) {
        rc = Run(_db,
                 "CREATE TABLE IF NOT EXISTS settings ("
                 "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
        if (rc != SQLITE_OK) return schemaFail(rc);
        // A table of that name laid out otherwise (another program's, an older game's) would fail
        // every read and write for ever: such a file is set aside like a damaged one.
        std::string other = OtherSchema(_db);
        if (!other.empty()) {
            error = "the settings table has another schema (" + other + ")";
            return OpenResult::Damaged;
        }
        Run(_db, ("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM settings", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        // A read-only file without the table has no settings yet.
        if (mode != Mode::ReadWrite && std::string(sqlite3_errmsg(_db)).find("no such table") != std::string::npos)
            return OpenResult::Ok;
        return schemaFail(rc);
    }
    std::vector<std::pair<std::string, Value>> mismatched;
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
            // What the row holds, as the type it has.
            Value held;
            if (column == SQLITE_INTEGER) held = static_cast<int64_t>(sqlite3_column_int64(select, 2));
            else if (column == SQLITE_FLOAT) held = static_cast<float>(sqlite3_column_double(select, 2));
            else if (column == SQLITE_NULL) held = std::string();
            else {
                const void* bytes = sqlite3_column_blob(select, 2);
                held = std::string(bytes ? static_cast<const char*>(bytes) : "", sqlite3_column_bytes(select, 2));
            }
            mismatched.emplace_back(std::move(key), std::move(held));
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return fail(rc);

    if (mode != Mode::ReadWrite) {
        for (const auto& [key, held] : mismatched)
            Log::Warning("Stored settings: ignoring key \"" + key + "\" in " + _path.string() +
                         ": its value does not match its type");
        return OpenResult::Ok;
    }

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
        if (rc != SQLITE_OK) return schemaFail(rc);
    }
    SetAsideMismatchedRows(mismatched);
    return OpenResult::Ok;
}

std::string SettingsStore::UniqueBackupKey(const std::string& key) const {
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    std::string base = key + ".damaged-" + std::to_string(now);
    std::string candidate = base;
    for (int n = 2; _values.count(candidate) || _pending.count(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

void SettingsStore::SetAsideMismatchedRows(const std::vector<std::pair<std::string, Value>>& rows) {
    for (const auto& [key, held] : rows) {
        std::string backup = UniqueBackupKey(key);
        _values[backup] = held;
        _pending.insert(backup);
        _pending.insert(key);
        Log::Warning("Stored settings: key \"" + key + "\" in " + _path.string() +
                     " holds a value that does not match its type; kept under \"" + backup + "\"");
    }
    if (!rows.empty()) Flush();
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
    // A change that could not be written so far gets a last chance.
    if (_db != nullptr && !_readOnly && (!_pending.empty() || _clearPending)) Flush();
    _readOnly = false;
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
    _pending.clear();
    _clearPending = false;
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

bool SettingsStore::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SettingsStore::Flush() {
    if (_db == nullptr || _readOnly) return false;
    if (_pending.empty() && !_clearPending) return true;
    auto failed = [&](const std::string& what) {
        std::string reason = Describe(_db, sqlite3_extended_errcode(_db));
        if (sqlite3_get_autocommit(_db) == 0) Run(_db, "ROLLBACK");
        Log::Error("Stored settings: cannot " + what + " in " + _path.string() + ": " + reason + "; " +
                   std::to_string(_pending.size()) + " change(s) kept in memory until the next write");
        _failing = true;
        return false;
    };
    // One transaction: every pending change reaches the disk, or none does and all stay pending.
    if (Run(_db, "BEGIN IMMEDIATE") != SQLITE_OK) return failed("start a write");
    if (_clearPending && !Step(_deleteAll)) return failed("delete all keys");
    for (const std::string& key : _pending) {
        auto it = _values.find(key);
        if (it == _values.end()) {
            sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (!Step(_delete)) return failed("delete \"" + key + "\"");
            continue;
        }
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
        if (!Step(_upsert)) return failed("write \"" + key + "\"");
    }
    if (Run(_db, "COMMIT") != SQLITE_OK) return failed("commit");
    if (_failing) Log::Info("Stored settings: every pending change is written to " + _path.string());
    _failing = false;
    _pending.clear();
    _clearPending = false;
    return true;
}

bool SettingsStore::Write(std::string_view key, Value value) {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // Games set the same value every frame; only changes reach the disk.
    if (it != _values.end() && SameValue(it->second, value) && _pending.empty() && !_clearPending) return !_readOnly;
    if (it == _values.end()) it = _values.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    if (_db == nullptr) return true;
    _pending.emplace(key);
    if (_batchDepth > 0) return !_readOnly;
    return Flush();
}

void SettingsStore::BeginBatch() {
    std::lock_guard lock(_mutex);
    ++_batchDepth;
}

bool SettingsStore::EndBatch() {
    std::lock_guard lock(_mutex);
    if (_batchDepth > 0) --_batchDepth;
    if (_batchDepth > 0 || _db == nullptr) return true;
    return !_readOnly && Flush();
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
    if (it == _values.end()) return !_readOnly && (_pending.empty() || Flush());
    _values.erase(it);
    if (_db == nullptr) return true;
    _pending.emplace(key);
    if (_batchDepth > 0) return !_readOnly;
    return Flush();
}

bool SettingsStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    _values.clear();
    if (_db == nullptr) return true;
    _pending.clear();
    _clearPending = true;
    return Flush();
}

std::vector<std::string> SettingsStore::Keys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

std::vector<std::string> SettingsStore::PendingKeys() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> keys(_pending.begin(), _pending.end());
    if (_clearPending) keys.insert(keys.begin(), "*");
    return keys;
}

bool SettingsStore::IsReadOnly() const {
    std::lock_guard lock(_mutex);
    return _readOnly;
}

bool SettingsStore::Save() {
    std::lock_guard lock(_mutex);
    if (_db == nullptr) return true;
    if (_readOnly || !Flush()) return false;
    // FULL syncs the log, copies it into the database file and syncs that too.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error("Stored settings: cannot save " + _path.string() + ": " + Describe(_db, rc));
    return false;
}

}  // namespace vb
