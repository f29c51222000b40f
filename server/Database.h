#pragma once
#include <cstdint>
#include <initializer_list>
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

// The server's one SQLite connection (write-ahead log), with its prepared statements kept. Callers
// hold `Lock()` for the whole of a request's transaction; see Transaction.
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
    int64_t LastInsertId() const;
    // Statements without values (schema, pragmas, transaction control).
    void ExecScript(const std::string& sql);

    std::mutex& Mutex() { return _mutex; }

private:
    sqlite3_stmt* Prepare(const std::string& sql, std::initializer_list<SqlValue> values);
    void CreateSchema();

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
    std::mutex _mutex;
};

// One request's transaction: holds the connection's lock, commits on Commit(), rolls back otherwise.
class Transaction {
public:
    Transaction(Database& db, bool write);
    ~Transaction();
    void Commit();

private:
    Database& _db;
    std::unique_lock<std::mutex> _lock;
    bool _open = true;
};

}  // namespace velbrook::server
