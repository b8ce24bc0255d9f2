#include "engine/storage/SqliteDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <utility>

namespace engine {

namespace {

// The library calls every failed read, write, sync or map of a file "disk I/O error"; its
// extended code says which step it was. (The system's error number is not kept for a failed
// commit, so it is not used: it could belong to an older failure.)
const char* FailedFileStep(int extendedCode) {
    static constexpr std::pair<int, const char*> kSteps[] = {
        {SQLITE_IOERR_READ, "reading failed"},
        {SQLITE_IOERR_SHORT_READ, "the file ended early"},
        {SQLITE_IOERR_WRITE, "writing failed"},
        {SQLITE_IOERR_FSYNC, "syncing failed"},
        {SQLITE_IOERR_DIR_FSYNC, "syncing the folder failed"},
        {SQLITE_IOERR_TRUNCATE, "truncating failed"},
        {SQLITE_IOERR_FSTAT, "reading the file's size failed"},
        {SQLITE_IOERR_UNLOCK, "unlocking failed"},
        {SQLITE_IOERR_RDLOCK, "locking failed"},
        {SQLITE_IOERR_LOCK, "locking failed"},
        {SQLITE_IOERR_CHECKRESERVEDLOCK, "locking failed"},
        {SQLITE_IOERR_DELETE, "deleting failed"},
        {SQLITE_IOERR_ACCESS, "checking the file failed"},
        {SQLITE_IOERR_SHMOPEN, "opening the log index failed"},
        {SQLITE_IOERR_SHMSIZE, "the log index cannot grow"},
        {SQLITE_IOERR_SHMLOCK, "locking the log index failed"},
        {SQLITE_IOERR_SHMMAP, "mapping the log index failed"},
        {SQLITE_IOERR_MMAP, "mapping the file failed"},
        {SQLITE_IOERR_SEEK, "seeking failed"},
        {SQLITE_IOERR_CLOSE, "closing failed"},
    };
    for (const auto& [code, step] : kSteps) {
        if (code == extendedCode) return step;
    }
    return nullptr;
}

}  // namespace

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
    if (m_handle == nullptr) return "no database connection";
    std::string reason = sqlite3_errmsg(m_handle);
    if (const char* step = FailedFileStep(sqlite3_extended_errcode(m_handle))) reason += fmt::format(" ({})", step);
    return reason;
}

int SqliteDatabase::LastErrorCode() const { return m_handle ? sqlite3_extended_errcode(m_handle) : SQLITE_MISUSE; }

void SqliteDatabase::Close() {
    if (m_handle == nullptr) return;
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

}  // namespace engine
