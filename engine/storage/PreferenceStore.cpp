#include "engine/storage/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Marks a database as a preference store of this game ("RWPS").
constexpr std::int32_t kApplicationId = 0x52575053;
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable = "CREATE TABLE preferences(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
constexpr const char* kSelect = "SELECT kind, value FROM preferences WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kKeys = "SELECT key FROM preferences ORDER BY key";

constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";
constexpr const char* kKindString = "string";

[[noreturn]] void ThrowNotOurs(const std::filesystem::path& file, const std::string& reason) {
    throw PreferenceStoreError(fmt::format("preference store {}: not a preference database: {}", file.string(), reason));
}

[[noreturn]] void ThrowFailure(const std::filesystem::path& file, const std::string& action, const SqliteDatabase& db) {
    throw PreferenceStoreError(fmt::format("preference store {}: cannot {}: {}", file.string(), action, db.LastError()),
                               db.LastErrorCode());
}

void Execute(const SqliteDatabase& db, const std::filesystem::path& file, const char* sql, const char* action) {
    if (sqlite3_exec(db.Get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) ThrowFailure(file, action, db);
}

// Runs a query that yields one integer.
std::int64_t QueryInteger(const SqliteDatabase& db, const std::filesystem::path& file, const char* sql) {
    SqliteStatement statement(db.Get(), sql);
    if (!statement.Valid() || statement.Step() != SQLITE_ROW) {
        const int code = sqlite3_errcode(db.Get());
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) ThrowNotOurs(file, db.LastError());
        ThrowFailure(file, "read it", db);
    }
    return statement.ColumnInt(0);
}

bool HasOurTable(const SqliteDatabase& db) {
    SqliteStatement columns(db.Get(), "SELECT name, type, pk FROM pragma_table_info('preferences') ORDER BY cid");
    const char* expected[] = {"key", "kind", "value"};
    int count = 0;
    while (columns.Valid() && columns.Step() == SQLITE_ROW) {
        if (count >= 3 || columns.ColumnText(0) != expected[count]) return false;
        if (count == 0 && columns.ColumnInt(2) != 1) return false;  // key is the primary key
        ++count;
    }
    return count == 3;
}

enum class Contents { Ours, Empty };

// Creates the table in a database with nothing in it (unless it may only be read), or checks
// that the one found is ours. Nothing is written to a database that is not ours.
Contents SetUpOrCheck(const SqliteDatabase& db, const std::filesystem::path& file, bool readOnly = false) {
    const std::int64_t objects = QueryInteger(db, file, "SELECT count(*) FROM sqlite_schema");
    const std::int64_t applicationId = QueryInteger(db, file, "PRAGMA application_id");
    if (objects == 0 && applicationId == 0) {
        if (readOnly) return Contents::Empty;
        Execute(db, file, "BEGIN IMMEDIATE", "set it up");
        Execute(db, file, kCreateTable, "create the preferences table");
        Execute(db, file, fmt::format("PRAGMA application_id = {}", kApplicationId).c_str(), "mark it");
        Execute(db, file, "COMMIT", "set it up");
        return Contents::Ours;
    }
    if (applicationId != 0 && applicationId != kApplicationId) {
        ThrowNotOurs(file, fmt::format("it belongs to another application (application id {})", applicationId));
    }
    if (!HasOurTable(db)) ThrowNotOurs(file, "it has no table preferences(key, kind, value)");
    return Contents::Ours;
}

// How a connection shares the file with others.
enum class Sharing {
    // The log's index lives in a file beside the database, so other processes may read and write.
    Shared,
    // The index lives in this connection's memory and the file is held for it alone: the only way
    // to use the database when the index file cannot be made (a full disk).
    Private,
};

bool IsFileFault(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
}

SqliteDatabase Connect(const std::filesystem::path& file, int flags, Sharing sharing) {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    SqliteDatabase db(handle);
    if (result != SQLITE_OK) ThrowFailure(file, "open it", db);
    sqlite3_extended_result_codes(db.Get(), 1);
    sqlite3_busy_timeout(db.Get(), kBusyTimeoutMs);
    // Set before the first read, which is when the index is made.
    if (sharing == Sharing::Private) Execute(db, file, "PRAGMA locking_mode = EXCLUSIVE", "hold it");
    return db;
}

// Tries a shared connection first; after a fault of the files beside the database, a private
// one. When both fail, the shared connection's reason is the one reported.
template <typename OpenWith>
std::unique_ptr<PreferenceStore> OpenSharedElsePrivate(OpenWith open) {
    try {
        return open(Sharing::Shared);
    } catch (const PreferenceStoreError& shared) {
        if (!IsFileFault(shared.Code())) throw;
        try {
            return open(Sharing::Private);
        } catch (const PreferenceStoreError&) {
            throw shared;
        }
    }
}

bool IsOnDisk(const std::filesystem::path& file) { return !file.empty(); }

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::filesystem::path& file) {
    return OpenSharedElsePrivate([&](Sharing sharing) {
        SqliteDatabase db = Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, sharing);
        SetUpOrCheck(db, file);
        // Only now, with the file known to be ours, is its journal mode changed.
        SqliteStatement journal(db.Get(), "PRAGMA journal_mode = WAL");
        if (!journal.Valid() || journal.Step() != SQLITE_ROW || journal.ColumnText(0) != "wal") {
            ThrowFailure(file, "switch it to the write-ahead log", db);
        }
        journal = SqliteStatement();
        Execute(db, file, "PRAGMA synchronous = FULL", "set full synchronisation");
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), file));
    });
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenFileForReading(const std::filesystem::path& file) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return OpenInMemory();
    return OpenSharedElsePrivate([&](Sharing sharing) {
        // A private connection needs the file open for writing to hold it; it still writes nothing,
        // not even the log's fold-in when it closes.
        const int flags = sharing == Sharing::Shared ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        SqliteDatabase db = Connect(file, flags, sharing);
        sqlite3_db_config(db.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (SetUpOrCheck(db, file, true) == Contents::Empty) return OpenInMemory();
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), file, true));
    });
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDatabase db(handle);
    const std::filesystem::path label(":memory:");
    if (result != SQLITE_OK) ThrowFailure(label, "open it", db);
    SetUpOrCheck(db, label);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), {}));
}

PreferenceStore::PreferenceStore(SqliteDatabase database, std::filesystem::path file, bool forReading)
    : m_database(std::move(database)), m_file(std::move(file)), m_forReading(forReading) {
    PrepareStatements();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::PrepareStatements() {
    m_select = SqliteStatement(m_database.Get(), kSelect);
    m_upsert = SqliteStatement(m_database.Get(), kUpsert);
    m_delete = SqliteStatement(m_database.Get(), kDelete);
    m_deleteAll = SqliteStatement(m_database.Get(), kDeleteAll);
    m_keys = SqliteStatement(m_database.Get(), kKeys);
    if (!m_select.Valid() || !m_upsert.Valid() || !m_delete.Valid() || !m_deleteAll.Valid() || !m_keys.Valid()) {
        ThrowFailure(m_file, "prepare its statements", m_database);
    }
}

std::string PreferenceStore::Describe() const { return IsOnDisk(m_file) ? m_file.string() : ":memory:"; }

void PreferenceStore::ReportFailure(std::string_view action, std::string_view key) const {
    ++m_failureCount;
    const std::string reason = m_database.LastError();
    m_lastFailure = fmt::format("preference store {}: cannot {} \"{}\": {}", Describe(), action, key, reason);
    // A fault that lasts (a full disk) would otherwise be logged at every save.
    const std::string fault = fmt::format("{}: {}", action, reason);
    if (fault == m_reportedFault) return;
    m_reportedFault = fault;
    Log::Error(m_lastFailure);
}

bool PreferenceStore::RunWrite(SqliteStatement& statement, std::string_view key) const {
    const int result = statement.Step();
    statement.Reset();
    if (result != SQLITE_DONE) {
        ReportFailure("write", key);
        ClearRefusedFrames();
        return false;
    }
    m_reportedFault.clear();
    return true;
}

void PreferenceStore::ClearRefusedFrames() const {
    // A commit whose sync failed may have left its frames in the log, where the recovery after a
    // crash would find them and bring back a write the game was told had failed. Folding the log
    // in and emptying it drops them; while the disk still fails this fails too, and changes nothing.
    if (!IsOnDisk(m_file) || m_forReading || (m_database.LastErrorCode() & 0xff) != SQLITE_IOERR) return;
    sqlite3_wal_checkpoint_v2(m_database.Get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) { return Write(key, value); }

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        Log::Error(fmt::format("preference store {}: cannot write \"{}\": NaN is not a storable float", Describe(), key));
        return false;
    }
    return Write(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) { return Write(key, std::string(value)); }

bool PreferenceStore::Write(std::string_view key, const Value& value) {
    if (!Upsert(key, value)) {
        m_held.insert_or_assign(std::string(key), value);
        return false;
    }
    if (auto held = m_held.find(key); held != m_held.end()) m_held.erase(held);
    WriteHeld();
    return true;
}

bool PreferenceStore::Upsert(std::string_view key, const Value& value) {
    m_upsert.BindText(1, key);
    std::visit(
        [&](const auto& each) {
            using T = std::decay_t<decltype(each)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                m_upsert.BindText(2, kKindInt);
                m_upsert.BindInt(3, each);
            } else if constexpr (std::is_same_v<T, float>) {
                m_upsert.BindText(2, kKindFloat);
                m_upsert.BindDouble(3, each);
            } else {
                m_upsert.BindText(2, kKindString);
                m_upsert.BindText(3, each);
            }
        },
        value);
    const bool ok = RunWrite(m_upsert, key);
    if (ok) std::visit([&](const auto& each) { Trace::WriteFormat(Trace::kSaveFormat, key, each); }, value);
    return ok;
}

void PreferenceStore::WriteHeld() {
    // The disk works again: what was refused goes in now, and stays held if it is refused again.
    for (auto held = m_held.begin(); held != m_held.end();) {
        held = Upsert(held->first, held->second) ? m_held.erase(held) : std::next(held);
    }
}

const PreferenceStore::Value* PreferenceStore::Held(std::string_view key) const {
    auto held = m_held.find(key);
    return held == m_held.end() ? nullptr : &held->second;
}

bool PreferenceStore::FindRow(std::string_view key) const {
    m_select.Reset();
    m_select.BindText(1, key);
    const int result = m_select.Step();
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) ReportFailure("read", key);
    return false;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (const Value* held = Held(key)) return std::holds_alternative<std::int32_t>(*held) ? std::get<std::int32_t>(*held) : defaultValue;
    if (!FindRow(key)) return defaultValue;
    const bool matches = m_select.ColumnText(0) == kKindInt && m_select.ColumnType(1) == SQLITE_INTEGER;
    const std::int64_t value = matches ? m_select.ColumnInt(1) : 0;
    m_select.Reset();
    const bool inRange = value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    return matches && inRange ? static_cast<std::int32_t>(value) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    if (const Value* held = Held(key)) return std::holds_alternative<float>(*held) ? std::get<float>(*held) : defaultValue;
    if (!FindRow(key)) return defaultValue;
    const bool matches = m_select.ColumnText(0) == kKindFloat && m_select.ColumnType(1) == SQLITE_FLOAT;
    const double value = matches ? m_select.ColumnDouble(1) : 0.0;
    m_select.Reset();
    return matches ? static_cast<float>(value) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Value* held = Held(key)) {
        return std::holds_alternative<std::string>(*held) ? std::get<std::string>(*held) : std::string(defaultValue);
    }
    if (!FindRow(key)) return std::string(defaultValue);
    const bool matches = m_select.ColumnText(0) == kKindString && m_select.ColumnType(1) == SQLITE_TEXT;
    std::string value = matches ? m_select.ColumnText(1) : std::string(defaultValue);
    m_select.Reset();
    return value;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    if (Held(key) != nullptr) return true;
    const bool found = FindRow(key);
    m_select.Reset();
    return found;
}

std::optional<PreferenceKind> PreferenceStore::KindOf(std::string_view key) const {
    if (const Value* held = Held(key)) {
        constexpr PreferenceKind kinds[] = {PreferenceKind::Int, PreferenceKind::Float, PreferenceKind::String};
        return kinds[held->index()];
    }
    if (!FindRow(key)) return std::nullopt;
    const std::string kind = m_select.ColumnText(0);
    const int type = m_select.ColumnType(1);
    m_select.Reset();
    if (kind == kKindInt && type == SQLITE_INTEGER) return PreferenceKind::Int;
    if (kind == kKindFloat && type == SQLITE_FLOAT) return PreferenceKind::Float;
    if (kind == kKindString && type == SQLITE_TEXT) return PreferenceKind::String;
    return PreferenceKind::Other;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    m_keys.Reset();
    int result;
    while ((result = m_keys.Step()) == SQLITE_ROW) keys.push_back(m_keys.ColumnText(0));
    if (result != SQLITE_DONE) ReportFailure("list", "*");
    m_keys.Reset();
    for (const auto& [key, value] : m_held) {
        auto at = std::lower_bound(keys.begin(), keys.end(), key);
        if (at == keys.end() || *at != key) keys.insert(at, key);
    }
    return keys;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    if (auto held = m_held.find(key); held != m_held.end()) m_held.erase(held);
    m_delete.BindText(1, key);
    return RunWrite(m_delete, key);
}

bool PreferenceStore::DeleteAll() {
    m_held.clear();
    return RunWrite(m_deleteAll, "*");
}

bool PreferenceStore::Save() {
    if (!IsOnDisk(m_file) || m_forReading) return true;
    const int result = sqlite3_wal_checkpoint_v2(m_database.Get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Another process holding the database keeps the log from being folded in; every commit is
    // already synced in the log, so nothing is lost and nothing needs reporting.
    if (result == SQLITE_BUSY) return true;
    if (result != SQLITE_OK) {
        ReportFailure("save", "*");
        return false;
    }
    return true;
}

}  // namespace engine
