#pragma once

#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A preference database that cannot be opened, is not ours or cannot be set up. The message
// names the file and the library's reason. The file is never replaced or changed.
class PreferenceStoreError : public std::runtime_error {
public:
    explicit PreferenceStoreError(const std::string& what, int code = 0) : std::runtime_error(what), m_code(code) {}
    // The library's extended result code; 0 when the library did not refuse.
    int Code() const { return m_code; }

private:
    int m_code;
};

// The kinds of value the store holds; the kind column of a row says which.
enum class PreferenceKind { Int, Float, String, Other };

// The preference store: 32-bit integers, floats and strings under string keys, in one SQLite
// database with the table preferences(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value), where
// kind is "int", "float" or "string" and value holds the value in SQLite's own type for it
// (INTEGER, REAL, TEXT), so saved progress can be read with the sqlite3 tool.
//
// Durability: write-ahead log, full synchronisation; every write is its own transaction,
// committed before the call returns, so a crash or kill right after it loses nothing.
// Save() checkpoints the log into the database file.
//
// Reading under another type: a getter returns the stored value only when the row's kind is
// the getter's kind and its value has the matching SQLite type; any other row (another kind,
// or a hand-edited value of the wrong type) reads as the getter's default, exactly as an absent
// key does, and is left unchanged. HasKey is true for such a row and KindOf tells its kind.
//
// Failures: opening throws PreferenceStoreError; a write or read that the database refuses
// (disk full, locked, read-only, an I/O error) is logged as an error naming the file, the key
// and the reason; the write returns false and the read its default, and what was stored stays
// as it was. The same fault again is not logged again until a write succeeds (FailureCount and
// LastFailure still tell every caller). A value whose write was refused is held for the rest
// of the run: reads see it (the game goes on with the player's progress), and it is written
// again after the next write that succeeds; closing the store drops what is still held, so the
// file keeps its last good value. Main thread only.
//
// Sharing: the log's index normally lives in a file beside the database, so that other processes
// can read while the game runs. When that file cannot be made (a full disk), the store opens
// with the index in its own memory and holds the database for itself while it is open.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.sqlite3";

    // Opens the database at file, creating it (and its table) when the file is new or empty.
    static std::unique_ptr<PreferenceStore> OpenFile(const std::filesystem::path& file);
    // Opens the database at file only to read it; nothing is created or written (an absent or
    // empty file reads as a store with nothing in it), so saved values can be shown on a full
    // disk or from a read-only file. Writes to it fail.
    static std::unique_ptr<PreferenceStore> OpenFileForReading(const std::filesystem::path& file);
    // A store that lives in memory and is lost when closed (tests, runs without a data folder).
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool SetInt(std::string_view key, std::int32_t value);
    // NaN cannot be stored (the database would hold null); it is refused with an error.
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    // The kind of the row under key; nothing when the key is absent.
    std::optional<PreferenceKind> KindOf(std::string_view key) const;
    // Every key, in ascending order.
    std::vector<std::string> Keys() const;

    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Writes the log into the database file (a checkpoint). Nothing is lost without it. A store
    // opened for reading writes nothing.
    bool Save();

    // Failed reads and writes since the store was opened, and the message of the last one.
    std::uint64_t FailureCount() const { return m_failureCount; }
    const std::string& LastFailure() const { return m_lastFailure; }

    // The database file; empty for an in-memory store.
    const std::filesystem::path& File() const { return m_file; }

private:
    PreferenceStore(SqliteDatabase database, std::filesystem::path file, bool forReading = false);

    using Value = std::variant<std::int32_t, float, std::string>;

    void PrepareStatements();
    // Writes value under key; a refused write is held, a write that succeeds also writes what is held.
    bool Write(std::string_view key, const Value& value);
    bool Upsert(std::string_view key, const Value& value);
    void WriteHeld();
    const Value* Held(std::string_view key) const;
    bool RunWrite(SqliteStatement& statement, std::string_view key) const;
    void ClearRefusedFrames() const;
    // Steps the lookup for key; true with the row current when the key exists.
    bool FindRow(std::string_view key) const;
    void ReportFailure(std::string_view action, std::string_view key) const;
    std::string Describe() const;

    SqliteDatabase m_database;
    std::filesystem::path m_file;
    bool m_forReading;  // opened to read only: Save has nothing to fold in
    // Declared after the database: statements are finalized before it closes.
    mutable SqliteStatement m_select;
    SqliteStatement m_upsert;
    SqliteStatement m_delete;
    SqliteStatement m_deleteAll;
    mutable SqliteStatement m_keys;
    mutable std::uint64_t m_failureCount = 0;
    mutable std::string m_lastFailure;
    // The action and reason last logged; cleared by a write that succeeds.
    mutable std::string m_reportedFault;
    std::map<std::string, Value, std::less<>> m_held;  // values whose write was refused
};

}  // namespace engine
