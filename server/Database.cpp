/*
 * Gives each thread its own SQLite connection to one database file and runs SQL on it, turning
 * failures into exceptions. Query, Exec and ExecScript reach the connection through Local, which
 * opens it on a thread's first call; Query also uses Prepare, which keeps compiled statements for
 * reuse. A Transaction covers the calls made on its own thread between its construction and
 * Commit, so it must not be passed to another thread. Writers in the process queue on one mutex,
 * while a background thread moves the write-ahead log into the main file.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace velbrook::server {

// Text is parsed as a number, so text that does not start with one throws; NULL reads as 0. An
// index past the last column throws as well.
int64_t SqlRow::Int(size_t i) const {
    auto& v = Columns.at(i);
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* s = std::get_if<std::string>(&v)) return std::stoll(*s);
    return 0;
}

std::string SqlRow::Text(size_t i) const {
    auto& v = Columns.at(i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    return {};
}

struct Database::Connection {
    sqlite3* Db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> Statements;
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    ~Connection() {
        for (auto& [sql, statement] : Statements) sqlite3_finalize(statement);
        sqlite3_close(Db);
    }
};

namespace {
// The calling thread's connection, for the one database of the process.
thread_local const void* tOwner = nullptr;
// Not an owner: the Connection belongs to _connections. It may be used only while tOwner is the
// Database at hand, so the two are set and cleared together.
thread_local void* tConnection = nullptr;

void Run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the free, since SQLite allocated the message.
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("sql: " + message);
    }
}
}  // namespace

Database::Database(const std::string& path) : _path(path) {
    // SQLite's memory statistics take a process-wide lock on every allocation; hundreds of
    // connections would queue on it.
    static const bool configured = [] {
        // Has to run before SQLite is initialized, which opening the first connection does; later
        // the call would be refused. The static makes it happen once per process.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    // Also opens this thread's connection, and creates the file if needed. WAL mode is recorded in
    // the file, so Local need not set it for later connections.
    ExecScript("PRAGMA journal_mode=WAL;");
    CreateSchema();
    // Started last, so the loop finds a complete schema, and a failure in the steps above leaves
    // no running thread behind.
    _checkpoints = std::thread([this] { CheckpointLoop(); });
}

Database::~Database() {
    {
        // Setting the flag under the mutex keeps the wake from falling between the loop's test of
        // it and its wait.
        std::lock_guard lock(_checkpointMutex);
        _stopping = true;
    }
    _checkpointWake.notify_all();
    _checkpoints.join();
    // Otherwise this thread could take a later Database at the same address for this one and use a
    // closed connection.
    if (tOwner == this) tOwner = nullptr, tConnection = nullptr;
}

void Database::CheckpointLoop() {
    std::unique_lock lock(_checkpointMutex);
    while (!_stopping) {
        // The mutex is free only during this wait and held through the checkpoint, so the
        // destructor waits for a running one. An early or spurious wake merely brings the next
        // checkpoint forward.
        _checkpointWake.wait_for(lock, std::chrono::milliseconds(500));
        // Passive: copies what no reader needs and never waits for writers.
        try {
            // A failure is dropped and tried again in the next round; an exception that left the
            // thread would end the process.
            ExecScript("PRAGMA wal_checkpoint(PASSIVE);");
        } catch (...) {
        }
    }
}

Database::Connection& Database::Local() {
    if (tOwner == this) return *static_cast<Connection*>(tConnection);
    auto connection = std::make_unique<Connection>();
    // NOMUTEX turns off SQLite's own locking of the connection, which is allowed because no two
    // threads use the same one at once. A failed open usually still yields a handle; it supplies
    // the message and is then closed by the Connection's destructor.
    if (sqlite3_open_v2(_path.c_str(), &connection->Db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string message = connection->Db ? sqlite3_errmsg(connection->Db) : "out of memory";
        throw std::runtime_error("cannot open database: " + message);
    }
    // Other instances (or a reader of the file) may hold the write lock for a moment.
    sqlite3_busy_timeout(connection->Db, 5000);
    // Checkpoints run on a thread of their own (CheckpointLoop), never inside a writer's commit.
    Run(connection->Db, "PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA cache_size=-1024; "
                        "PRAGMA wal_autocheckpoint=0;");
    // Protects only the list, which all threads share. The pointer kept below leads to the
    // Connection itself, so it holds when the list grows.
    std::lock_guard lock(_connectionsMutex);
    _connections.push_back(std::move(connection));
    tOwner = this;
    tConnection = _connections.back().get();
    return *_connections.back();
}

void Database::ExecScript(const std::string& sql) { Run(Local().Db, sql); }

// Returns a statement that is bound and ready to step. It stays in the connection's cache, so
// callers reset it but never finalize it. The SQL text is the key, so values belong in `values`:
// text built anew for each call would add a cached statement every time.
sqlite3_stmt* Database::Prepare(Connection& connection, const std::string& sql, std::initializer_list<SqlValue> values) {
    sqlite3_stmt* statement = nullptr;
    auto found = connection.Statements.find(sql);
    if (found != connection.Statements.end()) {
        statement = found->second;
        // A reset keeps the old bindings, so they are cleared separately; a placeholder without a
        // new value is then NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else {
        if (sqlite3_prepare_v2(connection.Db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sql prepare: ") + sqlite3_errmsg(connection.Db));
        connection.Statements.emplace(sql, statement);
    }
    // SQLite numbers its placeholders from 1.
    int index = 1;
    for (auto& value : values) {
        if (auto* n = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *n);
        } else if (auto* s = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on how
            // long the caller's value lives.
            sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
        ++index;
    }
    return statement;
}

// Collects all rows before returning, which leaves the statement reset. A caller can therefore run
// further queries, even the same one, while looping over the result.
std::vector<SqlRow> Database::Query(const std::string& sql, std::initializer_list<SqlValue> values) {
    Connection& connection = Local();
    sqlite3_stmt* statement = Prepare(connection, sql, values);
    std::vector<SqlRow> rows;
    for (;;) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // Copied before the reset, because later SQLite calls may overwrite the message.
            std::string message = sqlite3_errmsg(connection.Db);
            sqlite3_reset(statement);
            throw std::runtime_error("sql step: " + message);
        }
        SqlRow row;
        int count = sqlite3_column_count(statement);
        row.Columns.reserve(count);
        for (int c = 0; c < count; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER: row.Columns.emplace_back(int64_t(sqlite3_column_int64(statement, c))); break;
            case SQLITE_NULL: row.Columns.emplace_back(nullptr); break;
            default: {
                // Reals and blobs arrive here too and are kept as text. sqlite3_column_text must
                // come before sqlite3_column_bytes, as the conversion decides the length; passing
                // that length preserves embedded zero bytes.
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.Columns.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(statement, c)));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
}

// Leaves `row` untouched when nothing matches. The whole result is still read, so a limit belongs
// in the SQL.
bool Database::QueryOne(const std::string& sql, std::initializer_list<SqlValue> values, SqlRow& row) {
    auto rows = Query(sql, values);
    if (rows.empty()) return false;
    row = std::move(rows.front());
    return true;
}

int64_t Database::Exec(const std::string& sql, std::initializer_list<SqlValue> values) {
    Query(sql, values);
    // Counts the rows of the latest INSERT, UPDATE or DELETE on this thread's connection. After
    // another kind of statement, such as BEGIN, it still holds the earlier count.
    return sqlite3_changes64(Local().Db);
}

void Database::CreateSchema() {
    // Runs at every start and creates only what is absent. A column added to this text does not
    // reach a table that already exists; that needs an ALTER TABLE. The cascades work only because
    // Local turns foreign_keys on.
    ExecScript(R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS players(
  master_id TEXT PRIMARY KEY, title_id TEXT NOT NULL UNIQUE, display_name TEXT UNIQUE,
  avatar_url TEXT NOT NULL DEFAULT '', level INTEGER NOT NULL DEFAULT 1,
  hc INTEGER NOT NULL DEFAULT 0, sc INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL, last_login INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS devices(device_hash TEXT PRIMARY KEY,
  master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE);
CREATE TABLE IF NOT EXISTS sessions(token_hash TEXT PRIMARY KEY,
  master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE, expires INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions(expires);
CREATE TABLE IF NOT EXISTS entity_objects(master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE,
  name TEXT NOT NULL, json TEXT NOT NULL, PRIMARY KEY(master_id, name));
CREATE TABLE IF NOT EXISTS user_data(master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE,
  readonly INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, updated INTEGER NOT NULL,
  PRIMARY KEY(master_id, readonly, key));
CREATE TABLE IF NOT EXISTS inventory(instance_id TEXT PRIMARY KEY,
  master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE, item_id TEXT NOT NULL,
  item_class TEXT NOT NULL DEFAULT '', remaining_uses INTEGER, purchased INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS inventory_owner ON inventory(master_id);
CREATE TABLE IF NOT EXISTS friends(owner TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE,
  friend TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE, tag TEXT NOT NULL, since INTEGER NOT NULL,
  PRIMARY KEY(owner, friend));
CREATE TABLE IF NOT EXISTS signal_grants(sender TEXT NOT NULL, recipient TEXT NOT NULL, type INTEGER NOT NULL,
  expires INTEGER NOT NULL, PRIMARY KEY(sender, recipient));
CREATE TABLE IF NOT EXISTS reports(id INTEGER PRIMARY KEY, reporter TEXT NOT NULL, reportee TEXT NOT NULL,
  reason TEXT NOT NULL, comment TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS referrals(referrer TEXT NOT NULL, referred TEXT NOT NULL,
  reward_claimed INTEGER NOT NULL DEFAULT 0, friends_added INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(referrer, referred));
CREATE TABLE IF NOT EXISTS reward_claims(master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE,
  reward_type TEXT NOT NULL, PRIMARY KEY(master_id, reward_type));
CREATE TABLE IF NOT EXISTS clans(clan_id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT NOT NULL,
  badge_id TEXT NOT NULL, continent TEXT NOT NULL, country TEXT NOT NULL, language TEXT NOT NULL,
  clan_type TEXT NOT NULL, required_level INTEGER NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS clan_members(master_id TEXT PRIMARY KEY REFERENCES players(master_id) ON DELETE CASCADE,
  clan_id TEXT NOT NULL REFERENCES clans(clan_id) ON DELETE CASCADE, joined INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS clan_members_clan ON clan_members(clan_id);
CREATE TABLE IF NOT EXISTS clan_applications(clan_id TEXT NOT NULL REFERENCES clans(clan_id) ON DELETE CASCADE,
  master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE, PRIMARY KEY(clan_id, master_id));
CREATE TABLE IF NOT EXISTS channel_events(seq INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL,
  timetoken INTEGER NOT NULL, kind INTEGER NOT NULL, publisher TEXT NOT NULL, payload TEXT NOT NULL, meta TEXT);
CREATE INDEX IF NOT EXISTS channel_events_channel ON channel_events(channel, seq);
CREATE TABLE IF NOT EXISTS channel_sizes(channel TEXT PRIMARY KEY, events INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS subscriptions(master_id TEXT NOT NULL REFERENCES players(master_id) ON DELETE CASCADE,
  channel TEXT NOT NULL, PRIMARY KEY(master_id, channel));
CREATE INDEX IF NOT EXISTS subscriptions_channel ON subscriptions(channel);
)");
}

Transaction::Transaction(Database& db, bool write) : _db(db) {
    // Taken before BEGIN, so that threads of this process queue here and not in SQLite's timed
    // busy wait. IMMEDIATE claims the write lock at once, so a transaction that reads first cannot
    // fail later when it turns to writing.
    if (write) _writeLock = std::unique_lock(db.WriteMutex());
    _db.Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

// For a caller that already holds the write mutex: locking it again here would deadlock.
Transaction::Transaction(Database& db, std::unique_lock<std::mutex> writeLock)
    : _db(db), _writeLock(std::move(writeLock)) {
    _db.Exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // The rollback finishes before _writeLock is released, since members are destroyed after this
    // body. Its errors are swallowed because a destructor must not throw.
    if (_open) {
        try {
            _db.Exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::Commit() {
    _db.Exec("COMMIT");
    // Reached only if COMMIT succeeded; after a failure the destructor still rolls back. The write
    // mutex stays held until the object is destroyed, not just until here.
    _open = false;
}

}  // namespace velbrook::server
