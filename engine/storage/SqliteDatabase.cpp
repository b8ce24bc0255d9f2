#include "engine/storage/SqliteDatabase.h"

#include <sqlite3.h>

namespace engine {

SqliteDatabase::~SqliteDatabase() { Close(); }

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        Close();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

std::string SqliteDatabase::LastError() const {
    return m_handle ? sqlite3_errmsg(m_handle) : "no database connection";
}

void SqliteDatabase::Close() {
    if (m_handle == nullptr) return;
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

}  // namespace engine
