/*
 * Ties the lifetime of a compiled SQLite query to a C++ object and forwards the rest to the C API.
 * A run binds parameters, calls Step while it yields SQLITE_ROW, reads columns of the current row,
 * then calls Reset before the next binding.
 */
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    // The explicit length lets the view lack a terminating zero; with a null tail pointer, only
    // the first statement in the text is compiled.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_handle, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_handle);
        m_handle = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_handle); }

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_handle);
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

void SqliteStatement::Reset() {
    // Reset must come first, since SQLite rejects binding on a statement in mid-run; it leaves old
    // parameter values in place, hence the separate clear.
    sqlite3_reset(m_handle);
    sqlite3_clear_bindings(m_handle);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before Step.
    sqlite3_bind_text(m_handle, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(m_handle, index, value); }

void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(m_handle, index, value); }

int SqliteStatement::Step() { return sqlite3_step(m_handle); }

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(m_handle, column); }

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(m_handle, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(m_handle, column); }

std::string SqliteStatement::ColumnText(int column) const {
    // Fetch the text before its length: the fetch may convert the value to UTF-8, and the byte
    // count must describe that result. SQL NULL gives a null pointer and becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
    const int length = sqlite3_column_bytes(m_handle, column);
    return text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace engine
