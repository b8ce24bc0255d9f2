/*
 * Checks the preference store from three sides: typed reads and writes through its own interface,
 * the file it leaves on disk, and its life inside the engine. The interface tests use a store in
 * memory. The file tests close or kill the store first and then look at the result through a new
 * store, a plain SQLite connection or the raw bytes. The engine tests follow a store from its
 * first use, or from a future filled on another thread, to Shutdown, which must close it.
 */
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::PreferenceKind;
using engine::PreferenceStore;

namespace {

// Owns a fresh folder and removes it with all its contents at the end of the test. Declare it
// before a store that uses it, so that the store is destroyed, and its file closed, first.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/roadwheel-prefs-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Reads the file as raw bytes so that two states can be compared exactly. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(PreferenceStore, HoldsEachKindUnderItsKey) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_TRUE(store->SetInt("i", -7));
    EXPECT_TRUE(store->SetFloat("f", 0.25f));
    // The length is passed because the text has a NUL after its first character, where a plain C
    // string would end. 33 counts the literal's 32 characters and its closing NUL. The quote and
    // the SQL after it must come back as ordinary text.
    EXPECT_TRUE(store->SetString("s", std::string("a\0b'; DROP TABLE preferences; --", 33)));
    EXPECT_EQ(store->GetInt("i"), -7);
    EXPECT_EQ(store->GetFloat("f"), 0.25f);
    EXPECT_EQ(store->GetString("s"), std::string("a\0b'; DROP TABLE preferences; --", 33));
    EXPECT_EQ(store->KindOf("i"), PreferenceKind::Int);
    EXPECT_EQ(store->KindOf("f"), PreferenceKind::Float);
    EXPECT_EQ(store->KindOf("s"), PreferenceKind::String);
    // Written as i, f, s but listed in sorted order.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"f", "i", "s"}));
}

TEST(PreferenceStore, AbsentKeysReadAsTheDefaultAndStayAbsent) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_EQ(store->GetInt("none", 5), 5);
    EXPECT_EQ(store->GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("none", "d"), "d");
    EXPECT_FALSE(store->HasKey("none"));
    // The reads above passed defaults for this key; none of them may have created it.
    EXPECT_EQ(store->KindOf("none"), std::nullopt);
}

TEST(PreferenceStore, ReadingUnderAnotherKindGivesTheDefaultAndKeepsTheValue) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetString("key", "12");
    // The text "12" looks like a number, yet it is not converted: the kind decides, and the
    // caller's default 3 comes back.
    EXPECT_EQ(store->GetInt("key", 3), 3);
    EXPECT_EQ(store->GetFloat("key", 2.0f), 2.0f);
    EXPECT_TRUE(store->HasKey("key"));
    EXPECT_EQ(store->GetString("key"), "12");
    store->SetInt("key", 4);  // a write of another kind replaces the row
    EXPECT_EQ(store->GetString("key", "x"), "x");
    EXPECT_EQ(store->GetInt("key"), 4);
}

TEST(PreferenceStore, DeletesOneKeyOrAll) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    EXPECT_TRUE(store->DeleteKey("a"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store->DeleteKey("never there"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Keys().empty());
}

TEST(PreferenceStore, NaNIsRefusedWithAnError) {
    engine::LogCapture log;
    auto store = PreferenceStore::OpenInMemory();
    // SQLite turns a bound NaN into NULL, which could not be read back as a float. The value is
    // not kept in memory either, as the next check shows.
    EXPECT_FALSE(store->SetFloat("f", std::nanf("")));
    EXPECT_FALSE(store->HasKey("f"));
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "preference store :memory:: cannot write \"f\": NaN is not a storable float"));
}

// Pins the on-disk format by reading it with SQLite directly, so that a change to the table, the
// kind names or the column types fails here even if the store still understands its own files.
TEST(PreferenceStore, FileUsesTheDocumentedTableAndWriteAheadLog) {
    TempFolder folder;
    const fs::path file = folder.Path() / "preferences.sqlite3";
    {
        auto store = PreferenceStore::OpenFile(file);
        store->SetInt("stage_id", 3);
        store->SetFloat("volume", 0.5f);
        store->SetString("name", "x");
    }
    sqlite3* db = nullptr;
    // Opened read-only so that looking at the file cannot alter it.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // typeof(value) reports how SQLite really stored each value, which may differ from what the
    // kind column claims.
    sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value) FROM preferences ORDER BY key", -1, &statement, nullptr);
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The columns are joined with spaces, so the row for the stage becomes "stage_id int
        // integer".
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)));
    }
    sqlite3_finalize(statement);
    // Write-ahead mode is recorded in the database file itself, which is why this separate
    // connection can see it after the store has closed.
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"name string text", "stage_id int integer", "volume float real"}));
}

TEST(PreferenceStore, ValuesSurviveReopening) {
    TempFolder folder;
    const fs::path file = folder.Path() / "preferences.sqlite3";
    // The temporary store is destroyed at the end of this statement, so the next line opens a
    // closed file.
    PreferenceStore::OpenFile(file)->SetInt("point", 500);
    auto reopened = PreferenceStore::OpenFile(file);
    EXPECT_EQ(reopened->GetInt("point"), 500);
    EXPECT_TRUE(reopened->Save());
}

// The child writes, reports over a pipe that it has finished, and waits with its store open until
// it is killed. The parent then opens the same file and must find every value, though no close or
// final save took place.
TEST(PreferenceStore, WritesSurviveTheProcessBeingKilled) {
    TempFolder folder;
    const fs::path file = folder.Path() / "preferences.sqlite3";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto store = PreferenceStore::OpenFile(file);
        for (int i = 0; i < 50; ++i) store->SetInt("int_" + std::to_string(i), i * 3);
        store->SetFloat("float", 2.5f);
        store->SetString("string", "kept");
        const char done = 'x';
        if (write(ready[1], &done, 1) != 1) _exit(2);
        pause();  // killed here, with the store still open and nothing checkpointed
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 and fail the test instead of blocking for good.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or exit handler in the child gets a chance to
    // tidy the file.
    kill(child, SIGKILL);
    int status = 0;
    // Once the child has been reaped, its file locks are gone and the store can be opened again.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The leftover log shows that the values were not folded into the main file, so the reopening
    // below really has to recover them.
    EXPECT_TRUE(fs::exists(folder.Path() / "preferences.sqlite3-wal"));

    auto store = PreferenceStore::OpenFile(file);
    // The default -1 tells a missing key from int_0, whose stored value is 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store->GetInt("int_" + std::to_string(i), -1), i * 3) << i;
    EXPECT_EQ(store->GetFloat("float"), 2.5f);
    EXPECT_EQ(store->GetString("string"), "kept");
}

TEST(PreferenceStore, AFileThatIsNotADatabaseIsAnErrorAndLeftAlone) {
    TempFolder folder;
    const fs::path file = folder.Path() / "preferences.sqlite3";
    const std::string content = "these are somebody's notes, not a database\n" + std::string(4096, 'n');
    std::ofstream(file, std::ios::binary) << content;
    try {
        PreferenceStore::OpenFile(file);
        FAIL() << "opened a file that is not ours";
    } catch (const engine::PreferenceStoreError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "preference store " + file.string() + ": not a preference database: file is not a database");
    }
    // A refused file must stay byte for byte as it was, since it may be someone else's data.
    EXPECT_EQ(ReadBytes(file), content);
}

// This one is a valid SQLite database, so opening it succeeds and only the missing table can give
// it away.
TEST(PreferenceStore, ADatabaseOfSomethingElseIsAnErrorAndLeftAlone) {
    TempFolder folder;
    const fs::path file = folder.Path() / "preferences.sqlite3";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = ReadBytes(file);
    try {
        PreferenceStore::OpenFile(file);
        FAIL() << "opened a database that is not ours";
    } catch (const engine::PreferenceStoreError& error) {
        EXPECT_EQ(std::string(error.what()), "preference store " + file.string() +
                                                 ": not a preference database: it has no table preferences(key, kind, value)");
    }
    // Switching to write-ahead logging changes the database header, so equal bytes mean the
    // refusal came before that step.
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_FALSE(fs::exists(folder.Path() / "preferences.sqlite3-wal"));
}

// Opening a file directly does not create a missing parent folder; in the engine tests below the
// data folder is created on first use.
TEST(PreferenceStore, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    const fs::path file = "/nonexistent-folder-for-roadwheel/preferences.sqlite3";
    try {
        PreferenceStore::OpenFile(file);
        FAIL();
    } catch (const engine::PreferenceStoreError& error) {
        EXPECT_EQ(std::string(error.what()), "preference store " + file.string() + ": cannot open it: unable to open database file");
    }
}

TEST(PreferenceStore, EngineOpensItLazilyInTheDataFolderAndClosesItAtShutdown) {
    TempFolder folder;
    const fs::path dataDir = folder.Path() / "data" / "nested";
    {
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.dataDir = dataDir;
        engine::Engine engine(std::move(options));
        // Constructing the engine touches nothing on disk. The first call to Preferences() creates
        // both folder levels and the file.
        EXPECT_FALSE(fs::exists(dataDir));
        engine.Preferences().SetInt("stage_id", 9);
        EXPECT_EQ(engine.Preferences().File(), dataDir / "preferences.sqlite3");
        // The log file is checked while the engine object still exists, so the closing must be
        // done by Shutdown and not by the destructor.
        engine.Shutdown();
        // Closed and checkpointed: the log is folded into the file.
        EXPECT_FALSE(fs::exists(dataDir / "preferences.sqlite3-wal"));
    }
    EXPECT_EQ(PreferenceStore::OpenFile(dataDir / "preferences.sqlite3")->GetInt("stage_id"), 9);
}

TEST(PreferenceStore, EngineTakesTheStoreOpenedForItOnAnotherThreadAndClosesItAtShutdown) {
    TempFolder folder;
    const fs::path dataDir = folder.Path() / "data";
    {
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.dataDir = dataDir;
        // std::launch::async forces a separate thread; the default policy could put the work off
        // until the future is read. The engine then takes its store from this future.
        options.preferences = std::async(std::launch::async, engine::Engine::OpenPreferences, dataDir, false);
        engine::Engine engine(std::move(options));
        engine.Preferences().SetInt("stage_id", 4);
        EXPECT_EQ(engine.Preferences().File(), dataDir / "preferences.sqlite3");
        engine.Shutdown();
        EXPECT_FALSE(fs::exists(dataDir / "preferences.sqlite3-wal"));
    }
    EXPECT_EQ(PreferenceStore::OpenFile(dataDir / "preferences.sqlite3")->GetInt("stage_id"), 4);
}

TEST(PreferenceStore, AStoreThatFailedToOpenOnAnotherThreadFailsAtTheEnginesFirstUseWithItsReason) {
    TempFolder folder;
    // A regular file stands where a parent folder would have to be, so creating the data folder
    // below it must fail.
    const fs::path notAFolder = folder.Path() / "file";
    std::ofstream(notAFolder) << "x";
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.dataDir = notAFolder / "data";
    // std::async copies its arguments, so the folder path stays valid for the other thread when
    // options is moved away on the next line.
    options.preferences = std::async(std::launch::async, engine::Engine::OpenPreferences, options.dataDir, false);
    // Construction stands outside the try block: the failure waits in the future and must surface
    // only when Preferences() is called.
    engine::Engine engine(std::move(options));
    try {
        engine.Preferences();
        FAIL();
    } catch (const engine::PreferenceStoreError& error) {
        // rfind with start position 0 tests for a prefix. The message ends with a reason from the
        // system, which varies, so only the part up to it is compared.
        EXPECT_EQ(std::string(error.what()).rfind("preference store " + (notAFolder / "data" / "preferences.sqlite3").string() +
                                                      ": cannot create the data folder: ",
                                                  0),
                  0u)
            << error.what();
    }
}

TEST(PreferenceStore, EngineWithoutDataFolderKeepsPreferencesInMemory) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    engine.Preferences().SetInt("a", 1);
    // An empty path marks a store with no file behind it. The value set above is read back by a
    // later call, so the engine keeps one store and does not make a new one each time.
    EXPECT_TRUE(engine.Preferences().File().empty());
    EXPECT_EQ(engine.Preferences().GetInt("a"), 1);
}
