// The preference store on a disk that fails: one message naming the file and the reason, the
// stored value kept (as a second connection, past the faulty disk, reads it), and what is stored
// still readable where reading needs no write.
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "support/FaultyDisk.h"
#include "support/RoadwheelRun.h"
#include "support/StoredView.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::PreferenceStore;
using testing_support::FaultyDisk;
using Fault = FaultyDisk::Fault;

// One row of the parameterised suite: the fault, when it begins, and how the logged message has to
// end.
struct DiskFault {
    const char* name;
    Fault fault;
    bool fromOpening;  // the fault is there when the store opens, not only later
    bool heldAlone;    // the store cannot share the file and holds it for itself while open
    std::string reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure output
// instead of the raw bytes of the struct.
void PrintTo(const DiskFault& fault, std::ostream* out) { *out << fault.name; }

class PreferenceStoreFaultTest : public ::testing::TestWithParam<DiskFault> {
protected:
    // Saves the stage while the disk still works, so that there is a stored value for the faulty
    // writes to leave alone. A fault that is there from opening needs a close and a second open;
    // otherwise the same store simply carries on with the fault switched on under it.
    std::unique_ptr<PreferenceStore> OpenWithStageSaved(int stage) {
        auto store = PreferenceStore::OpenFile(m_file);
        EXPECT_TRUE(store->SetInt("stage_id", stage));
        if (GetParam().fromOpening) {
            // The first store has to close before the fault is set, or its closing would already
            // meet the failing disk.
            store.reset();
            m_disk.Set(GetParam().fault);
            return PreferenceStore::OpenFile(m_file);
        }
        m_disk.Set(GetParam().fault);
        return store;
    }

    FaultyDisk m_disk;
    testing_support::TempFolder m_folder;
    // Built from m_folder, so it must stay declared below it: members are initialised in
    // declaration order.
    std::filesystem::path m_file = m_folder.Path() / PreferenceStore::kFileName;
    engine::LogCapture m_log;
};

TEST_P(PreferenceStoreFaultTest, RefusedWritesAreLoggedOnceKeepTheStoredValueAndAreHeldForTheRun) {
    auto store = OpenWithStageSaved(3);
    EXPECT_FALSE(store->SetInt("stage_id", 4));
    EXPECT_FALSE(store->SetInt("stage_id", 5));
    EXPECT_FALSE(store->SetString("quit_date_time", "later"));
    // The message names the key of the first refused write. The two later refusals, one of them
    // for another key, add no line of their own, so the captured list has exactly this one entry.
    const std::string message = "preference store " + m_file.string() + ": cannot write \"stage_id\": " + GetParam().reason;
    EXPECT_EQ(m_log.Texts(engine::LogKind::Error), std::vector<std::string>{message});
    // The log falls silent after the first refusal, but the counter goes up for each of the three.
    EXPECT_EQ(store->FailureCount(), 3u);
    // The game reads on with what it was given; anyone else reads what is stored.
    EXPECT_EQ(store->GetInt("stage_id"), 5);
    EXPECT_EQ(store->GetString("quit_date_time"), "later");
    EXPECT_EQ(store->KindOf("quit_date_time"), engine::PreferenceKind::String);
    // The held key with no stored row is listed beside the stored one, in sorted order.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"quit_date_time", "stage_id"}));
    // A store that holds the file for itself keeps a second connection out, so for that row the
    // stored value is read only after the close below.
    if (!GetParam().heldAlone) {
        EXPECT_EQ(testing_support::ReadStoredView(m_file).stage, 3);
    }
    // The fault is still set while the store closes. The held 5 must not reach the file in part or
    // in whole, so the stage stays 3 and the database passes its integrity check.
    store.reset();
    const testing_support::StoredView view = testing_support::ReadStoredView(m_file);
    EXPECT_EQ(view.stage, 3);
    EXPECT_EQ(view.integrity, "ok");
}

// The two full-disk rows differ in when the fault begins, and only the one present at opening
// makes the store hold the file alone. The lambda turns each name into a test name, so names must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, PreferenceStoreFaultTest,
    ::testing::Values(DiskFault{"FullDisk", Fault::Full, false, false, "database or disk is full"},
                      DiskFault{"FullDiskFromTheStart", Fault::Full, true, true, "database or disk is full"},
                      DiskFault{"ReadOnlyFile", Fault::ReadOnly, true, false, "attempt to write a readonly database"},
                      DiskFault{"WriteError", Fault::WriteError, false, false, "disk I/O error (writing failed)"},
                      DiskFault{"SyncError", Fault::SyncError, false, false, "disk I/O error (syncing failed)"}),
    [](const ::testing::TestParamInfo<DiskFault>& info) { return std::string(info.param.name); });

// Full, working, full again: the success in between makes the next refusal news, so two errors are
// logged rather than one.
TEST(PreferenceStoreFault, AFaultThatEndsLetsTheNextWriteThroughAndIsLoggedAgainWhenItReturns) {
    FaultyDisk disk;
    testing_support::TempFolder folder;
    engine::LogCapture log;
    auto store = PreferenceStore::OpenFile(folder.Path() / PreferenceStore::kFileName);
    disk.Set(Fault::Full);
    EXPECT_FALSE(store->SetInt("stage_id", 4));
    disk.Set(Fault::None);
    EXPECT_TRUE(store->SetInt("stage_id", 5));
    disk.Set(Fault::Full);
    EXPECT_FALSE(store->SetInt("stage_id", 6));
    EXPECT_EQ(log.Texts(engine::LogKind::Error).size(), 2u);
    EXPECT_EQ(store->GetInt("stage_id"), 6);
    // The held value goes in with the next write that succeeds.
    disk.Set(Fault::None);
    EXPECT_TRUE(store->SetString("quit_date_time", "now"));
    // Writing a different key was enough to carry the held 6 into the file. The store is still
    // open here, so the second connection sees what was committed, not something saved at close.
    EXPECT_EQ(testing_support::ReadStoredView(folder.Path() / PreferenceStore::kFileName).stage, 6);
}

TEST(PreferenceStoreFault, AHeldValueIsDroppedByADeleteAndLostAtCloseWhereTheDiskNeverRecovered) {
    FaultyDisk disk;
    testing_support::TempFolder folder;
    engine::LogCapture log;
    const std::filesystem::path file = folder.Path() / PreferenceStore::kFileName;
    auto store = PreferenceStore::OpenFile(file);
    ASSERT_TRUE(store->SetInt("stage_id", 2));
    disk.Set(Fault::Full);
    EXPECT_FALSE(store->SetInt("stage_id", 3));
    EXPECT_FALSE(store->SetInt("coins", 10));
    // This key never reached the file, so its held value is all there is to drop. The held stage
    // is untouched, as the reads below show.
    store->DeleteKey("coins");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("stage_id"), 3);
    EXPECT_EQ(store->GetFloat("stage_id", -1.0f), -1.0f);  // read under another type: the default
    // Closing comes before the disk recovers, so the held 3 has no successful write to travel with
    // and the file keeps 2.
    store.reset();
    disk.Set(Fault::None);
    EXPECT_EQ(PreferenceStore::OpenFile(file)->GetInt("stage_id"), 2);
}

TEST(PreferenceStoreFault, AWriteWhoseSyncFailedDoesNotComeBackAfterACrash) {
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / PreferenceStore::kFileName;
    // The fork comes before any store is opened, because an SQLite connection must not be carried
    // across a fork.
    const pid_t child = fork();
    if (child == 0) {
        FaultyDisk disk;
        auto store = PreferenceStore::OpenFile(file);
        const bool saved = store->SetInt("stage_id", 3);
        disk.Set(Fault::SyncError, 0, 1);  // one sync fails, then the disk is well again
        const bool refused = !store->SetInt("stage_id", 4);
        // The exit code carries both results to the parent, since a failed expectation in the
        // child would not count in the parent's test run. Skipping destructors leaves the files as
        // a crash would.
        _exit(saved && refused ? 0 : 1);  // a crash: nothing is closed
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const testing_support::StoredView view = testing_support::ReadStoredView(file);
    // Opening the file after the crash runs SQLite's recovery, which must not bring back the
    // refused 4 from what was left behind.
    EXPECT_EQ(view.stage, 3);
    EXPECT_EQ(view.integrity, "ok");
}

// Showing what is saved needs no write: it works where every write fails.
class ReadingFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(ReadingFaultTest, OpeningForReadingShowsTheStoredValuesWithoutAnError) {
    FaultyDisk disk;
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / PreferenceStore::kFileName;
    // The temporary store closes at the end of this statement, before the log capture starts and
    // before the fault is set.
    PreferenceStore::OpenFile(file)->SetInt("stage_id", 7);
    engine::LogCapture log;
    disk.Set(GetParam());
    auto store = PreferenceStore::OpenFileForReading(file);
    EXPECT_EQ(store->GetInt("stage_id"), 7);
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"stage_id"});
    // With nothing waiting to be written, saving succeeds even on a disk that refuses writes.
    EXPECT_TRUE(store->Save());
    store.reset();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Texts(engine::LogKind::Error).empty()) << log.Texts(engine::LogKind::Error).front();
}

// A fault added to this list needs its own name in the lambda: anything but Full is called
// ReadOnlyFile, and GoogleTest wants names to be unique.
INSTANTIATE_TEST_SUITE_P(Faults, ReadingFaultTest, ::testing::Values(Fault::Full, Fault::ReadOnly),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param == Fault::Full ? "FullDisk" : "ReadOnlyFile");
                         });

TEST(PreferenceStoreFault, OpeningForReadingCreatesNoFileWhereNothingIsSaved) {
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.Path() / PreferenceStore::kFileName;
    auto store = PreferenceStore::OpenFileForReading(file);
    EXPECT_TRUE(store->Keys().empty());
    store.reset();
    // Checked after the close, so a file created while closing would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
