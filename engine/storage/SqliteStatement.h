#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Owns one prepared statement; finalizes it when destroyed. Values are always bound as
// parameters (1-based), never spliced into the SQL text.
class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares sql on db; Valid() is false on failure (the database's LastError says why).
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return m_handle != nullptr; }
    sqlite3_stmt* Get() const { return m_handle; }

    // Clears the previous run's state and bindings.
    void Reset();
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);
    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* m_handle = nullptr;
};

}  // namespace engine
