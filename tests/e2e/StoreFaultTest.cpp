// The preference store met with faults from outside the game: one message naming the file and
// the reason, and a good stored value never replaced.
#include "game/data/SavedDataCommands.h"
#include "game/debug/Autopilot.h"
#include "support/FaultyDisk.h"
#include "support/GameSession.h"
#include "support/RoadwheelRun.h"
#include "support/StoredView.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

using testing_support::RunRoadwheel;

// Another process's exclusive transaction on the store, held while it lives.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& file) {
        sqlite3_open(file.c_str(), &m_database);
        m_held = sqlite3_exec(m_database, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock() {
        sqlite3_exec(m_database, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_database);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool Held() const { return m_held; }

private:
    sqlite3* m_database = nullptr;
    bool m_held = false;
};

TEST(StoreFaultTest, AStoreLockedByAnotherProcessRefusesAWriteNamingTheFileShowsAndKeepsTheStoredValue) {
    testing_support::TempFolder data;
    const std::string dataOption = " --data-dir " + data.Path().string();
    const std::string store = (data.Path() / "preferences.sqlite3").string();
    std::string output;
    ASSERT_EQ(RunRoadwheel("--save stage_id=3" + dataOption, output), 0) << output;
    {
        ForeignLock lock(store);
        ASSERT_TRUE(lock.Held());
        EXPECT_NE(RunRoadwheel("--save stage_id=5" + dataOption, output), 0);
        EXPECT_EQ(output, "error: preference store " + store + ": cannot write \"stage_id\": database is locked\n");
        // The player still sees what is saved, and reading reports no fault.
        EXPECT_EQ(RunRoadwheel("--saved" + dataOption, output), 0) << output;
        EXPECT_NE(output.find("stage_id = 3\n"), std::string::npos) << output;
        EXPECT_EQ(output.find("rror"), std::string::npos) << output;
    }
    EXPECT_EQ(RunRoadwheel("--saved" + dataOption, output), 0) << output;
    EXPECT_NE(output.find("stage_id = 3\n"), std::string::npos) << output;
}

using testing_support::FaultyDisk;
using Fault = FaultyDisk::Fault;

struct StoreFault {
    const char* name;
    Fault fault;
    bool fromBoot;  // the fault is there when the game opens the store
    std::string message;  // after the file's name
};

void PrintTo(const StoreFault& fault, std::ostream* out) { *out << fault.name; }

// The game on a store that refuses writes, with stage 2 saved before it started.
class FaultyStoreSession : public testing_support::GameSession, public ::testing::WithParamInterface<StoreFault> {
protected:
    void BeforeBoot(const std::filesystem::path& dataDir) override {
        m_file = dataDir / engine::PreferenceStore::kFileName;
        engine::PreferenceStore::OpenFile(m_file)->SetInt("stage_id", 2);
        if (GetParam().fromBoot) m_disk.Set(GetParam().fault);
    }

    FaultyDisk m_disk;  // outlives the session's engine, which TearDown ends
    std::filesystem::path m_file;
};

TEST_P(FaultyStoreSession, TheGameLogsTheRefusedSaveOnceAndPlaysOnWithTheClearedStageKeptForTheRun) {
    WaitForTitle();
    m_disk.Set(GetParam().fault);
    game::Autopilot autopilot(2);
    for (int frame = 0; frame < 60 * 120 && !autopilot.Finished(); ++frame) {
        autopilot.BeforeFrame(*engine);
        engine->RunFrame();
    }
    ASSERT_EQ(autopilot.Results().size(), 2u);
    // The clear could not be saved, yet the player goes on to the next stage.
    EXPECT_TRUE(autopilot.Results()[0].cleared);
    EXPECT_TRUE(autopilot.Results()[1].cleared);
    EXPECT_EQ(autopilot.Results()[0].stage, 2);
    EXPECT_EQ(autopilot.Results()[1].stage, 3);
    EXPECT_EQ(log.Texts(engine::LogKind::Error),
              std::vector<std::string>{"preference store " + m_file.string() + GetParam().message});
    EXPECT_EQ(testing_support::ReadStoredView(m_file).stage, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyStoreSession,
    ::testing::Values(
        StoreFault{"FullDisk", Fault::Full, false, ": cannot write \"stage_id\": database or disk is full"},
        StoreFault{"ReadOnlyFile", Fault::ReadOnly, true,
                   ": cannot write \"stage_id\": attempt to write a readonly database"},
        StoreFault{"SyncError", Fault::SyncError, false, ": cannot write \"stage_id\": disk I/O error (syncing failed)"}),
    [](const ::testing::TestParamInfo<StoreFault>& info) { return std::string(info.param.name); });

// Showing saved values opens the store only to read: on a full disk and from a read-only file
// the player still sees them.
class ReadOnlyShowingTest : public ::testing::TestWithParam<Fault> {};

TEST_P(ReadOnlyShowingTest, SavedValuesAreShownWhereNoWriteWouldSucceed) {
    FaultyDisk disk;
    testing_support::TempFolder data;
    engine::PreferenceStore::OpenFile(data.Path() / engine::PreferenceStore::kFileName)->SetInt("stage_id", 4);
    disk.Set(GetParam());
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.dataDir = data.Path();
    options.readSavedDataOnly = true;
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    std::ostringstream saved;
    EXPECT_EQ(game::PrintSavedValues(saved), 0) << saved.str();
    EXPECT_NE(saved.str().find("stage_id = 4\n"), std::string::npos) << saved.str();
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadOnlyShowingTest, ::testing::Values(Fault::Full, Fault::ReadOnly),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param == Fault::Full ? "FullDisk" : "ReadOnlyFile");
                         });

// A save that the store refuses fails the command, and the value stored before stays.
TEST(StoreFaultTest, ASaveRefusedByAReadOnlyStoreFailsTheCommandAndKeepsTheStoredValue) {
    FaultyDisk disk;
    testing_support::TempFolder data;
    const std::filesystem::path file = data.Path() / engine::PreferenceStore::kFileName;
    engine::PreferenceStore::OpenFile(file)->SetInt("stage_id", 4);
    disk.Set(Fault::ReadOnly);
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    options.dataDir = data.Path();
    engine::Engine engine(std::move(options));
    game::RegisterGameTypes(engine);
    std::ostringstream errors;
    EXPECT_EQ(game::WriteSavedValue("stage_id=5", {.stageMax = 100}, errors), 1);
    EXPECT_EQ(game::WriteSavedValue("point=5", {.stageMax = 100}, errors), 1);
    const std::string prefix = "error: preference store " + file.string() + ": cannot write ";
    EXPECT_EQ(errors.str(), prefix + "\"stage_id\": attempt to write a readonly database\n" + prefix +
                                "\"point\": attempt to write a readonly database\n");
    EXPECT_EQ(testing_support::ReadStoredView(file).stage, 4);
}

}  // namespace
