#pragma once

#include <string>

struct sqlite3;

namespace engine {

// Owns one SQLite connection; closes it when destroyed. Statements made on it must be
// destroyed first (their owner declares them after the database).
class SqliteDatabase {
public:
    SqliteDatabase() = default;
    explicit SqliteDatabase(sqlite3* handle) : m_handle(handle) {}
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* Get() const { return m_handle; }
    // The library's message for the last failure on this connection, with the step that failed
    // for a failed file operation ("disk I/O error (syncing failed)").
    std::string LastError() const;
    // The library's extended result code of the last failure.
    int LastErrorCode() const;
    void Close();

private:
    sqlite3* m_handle = nullptr;
};

}  // namespace engine
