#pragma once
#include <cstdint>
#include <condition_variable>
#include <initializer_list>
#include <thread>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velbrook::server {

// A value bound into or read out of SQL: null, integer or text. Every value reaches SQLite as a bound
// parameter, never as part of the statement's text.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

struct SqlRow {
    std::vector<SqlValue> Columns;
    bool IsNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(Columns.at(i)); }
    int64_t Int(size_t i) const;
    std::string Text(size_t i) const;
};

// The server's SQLite database (write-ahead log). Each thread has a connection of its own with its
// prepared statements kept, so that readers run side by side; writers take turns on WriteMutex().
// Callers run their statements inside a Transaction.
class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::vector<SqlRow> Query(const std::string& sql, std::initializer_list<SqlValue> values = {});
    // The first row, or nothing.
    bool QueryOne(const std::string& sql, std::initializer_list<SqlValue> values, SqlRow& row);
    // Runs a statement; returns the number of rows it changed.
    int64_t Exec(const std::string& sql, std::initializer_list<SqlValue> values = {});
    // Statements without values (schema, pragmas).
    void ExecScript(const std::string& sql);

    std::mutex& WriteMutex() { return _writeMutex; }

private:
    struct Connection;
    Connection& Local();
    sqlite3_stmt* Prepare(Connection& connection, const std::string& sql, std::initializer_list<SqlValue> values);
    void CreateSchema();
    void CheckpointLoop();

    std::string _path;
    std::mutex _connectionsMutex;
    std::vector<std::unique_ptr<Connection>> _connections;
    std::mutex _writeMutex;
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _stopping = false;
    std::thread _checkpoints;
};

// One request's transaction on the thread's connection: a writer holds the write lock throughout.
// Commits on Commit(), rolls back otherwise.
class Transaction {
public:
    Transaction(Database& db, bool write);
    // A writer's transaction under a write lock already taken.
    Transaction(Database& db, std::unique_lock<std::mutex> writeLock);
    ~Transaction();
    void Commit();

private:
    Database& _db;
    std::unique_lock<std::mutex> _writeLock;
    bool _open = true;
};

}  // namespace velbrook::server
