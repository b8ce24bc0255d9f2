#pragma once

// What another process sees in a preference database: a connection of its own on the library's
// plain file layer (past any faulty disk a test put in place).
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

struct StoredView {
    std::optional<std::int64_t> stage;  // the integer under stage_id
    std::string integrity;              // the first line of PRAGMA integrity_check ("ok")
};

inline StoredView ReadStoredView(const std::filesystem::path& file) {
    StoredView view;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'stage_id'", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) view.stage = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            view.integrity = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return view;
}

}  // namespace testing_support
