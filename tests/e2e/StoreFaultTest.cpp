// The preference store met with faults from outside the game: one message naming the file and
// the reason, and a good stored value never replaced.
#include "support/RoadwheelRun.h"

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

}  // namespace
