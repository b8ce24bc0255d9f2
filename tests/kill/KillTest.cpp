// The real executable killed (SIGKILL) at random moments while it saves, and started again on
// the same data folder each time: the stored stage is always one the game had saved and the
// database is always whole. The moments come from a seed, printed with any failure; set
// ROADWHEEL_KILL_SEED to run the same moments again.
#include "support/RoadwheelRun.h"
#include "support/StoredView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using testing_support::ReadStoredView;

constexpr int kKills = 50;

unsigned KillSeed() {
    if (const char* text = std::getenv("ROADWHEEL_KILL_SEED")) return static_cast<unsigned>(std::strtoul(text, nullptr, 10));
    return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int StageMax() {
    std::ifstream in(std::filesystem::path(ROADWHEEL_ASSETS_DIR) / "Resources/Param/GlobalParam.json");
    return nlohmann::json::parse(in).at("Stage").at("STAGE_MAX").get<int>();
}

// One run of the executable with its standard output in a file; killed unless it ended first.
struct KilledRun {
    bool exited = false;  // ended by itself before the kill
    int exitCode = -1;
    std::string output;
};

KilledRun RunAndKill(const std::vector<std::string>& arguments, std::chrono::microseconds after,
               const std::filesystem::path& outputFile) {
    std::vector<std::string> words{ROADWHEEL_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    KilledRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    std::this_thread::sleep_for(after);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        run.exited = true;
    } else {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        run.exited = WIFEXITED(status);
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = testing_support::ReadFile(outputFile);
    return run;
}

// The values of "save stage_id = N" trace lines, in order.
std::vector<std::int64_t> SavedStages(const std::string& trace) {
    static const std::regex kSave(R"(^t=[0-9.]+ save stage_id = (-?[0-9]+)$)");
    std::vector<std::int64_t> stages;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, kSave)) stages.push_back(std::stoll(match[1]));
    }
    return stages;
}

// Kills reach the game's own process, so the tests need it native rather than behind an emulator.
bool BehindAnEmulator() { return std::string(ROADWHEEL_EMULATOR).size() > 0; }

TEST(KillTest, TheAutopilotKilledAtRandomMomentsAlwaysLeavesAStageItHadSavedInAWholeDatabase) {
    if (BehindAnEmulator()) GTEST_SKIP() << "the executable runs behind an emulator";
    const unsigned seed = KillSeed();
    SCOPED_TRACE("ROADWHEEL_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // A whole run of 15 stages takes about a quarter of a second here: kills land from the start-up to its end.
    std::uniform_int_distribution<int> moment(0, 300'000);
    const int stageMax = StageMax();
    testing_support::TempFolder data;
    const std::filesystem::path store = data.Path() / "preferences.sqlite3";
    std::optional<std::int64_t> lastSaved;
    int killedWhileSaving = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const KilledRun run = RunAndKill({"--headless", "--autoplay", "15", "--trace", "--data-dir", data.Path().string()},
                                   std::chrono::microseconds(moment(random)), data.Path() / "trace.txt");
        const std::vector<std::int64_t> saved = SavedStages(run.output);
        if (!saved.empty()) lastSaved = saved.back();
        killedWhileSaving += saved.empty() ? 0 : 1;
        if (!std::filesystem::exists(store)) {
            ASSERT_FALSE(lastSaved.has_value()) << "the database is gone";
            continue;  // killed before the game opened its store
        }
        const testing_support::StoredView view = ReadStoredView(store);
        ASSERT_EQ(view.integrity, "ok");
        // The trace line follows the commit, so a kill between the two leaves the next stage stored
        // before its line was written.
        if (view.stage != lastSaved) {
            ASSERT_TRUE(view.stage.has_value()) << "a saved stage was lost";
            const std::int64_t next = lastSaved ? (*lastSaved + 1 > stageMax ? 1 : *lastSaved + 1) : 2;
            ASSERT_EQ(*view.stage, next) << "stored " << *view.stage << ", last traced save "
                                         << (lastSaved ? std::to_string(*lastSaved) : "none");
            lastSaved = view.stage;
        }
    }
    // The moments reach past the start-up, into the stages' saves.
    EXPECT_GT(killedWhileSaving, 0);
}

TEST(KillTest, ASaveKilledAtRandomMomentsLeavesTheValueBeforeOrTheValueWrittenInAWholeDatabase) {
    if (BehindAnEmulator()) GTEST_SKIP() << "the executable runs behind an emulator";
    const unsigned seed = KillSeed();
    SCOPED_TRACE("ROADWHEEL_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 40'000);  // a whole --save takes about 30 ms here
    std::uniform_int_distribution<int> stage(1, StageMax());
    testing_support::TempFolder data;
    const std::filesystem::path store = data.Path() / "preferences.sqlite3";
    std::optional<std::int64_t> before;
    int completed = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        const int value = stage(random);
        const KilledRun run = RunAndKill({"--save", "stage_id=" + std::to_string(value), "--data-dir", data.Path().string()},
                                   std::chrono::microseconds(moment(random)), data.Path() / "out.txt");
        if (!std::filesystem::exists(store)) {
            ASSERT_FALSE(run.exited) << "a finished save left no database";
            continue;
        }
        const testing_support::StoredView view = ReadStoredView(store);
        ASSERT_EQ(view.integrity, "ok");
        if (run.exited) {
            ASSERT_EQ(run.exitCode, 0);
            ASSERT_EQ(view.stage, value);
            ++completed;
        } else {
            ASSERT_TRUE(view.stage == before || view.stage == value)
                << "stored " << view.stage.value_or(-1) << ", before " << before.value_or(-1) << ", written " << value;
        }
        before = view.stage;
    }
    EXPECT_LT(completed, kKills) << "every save ended before its kill";
}

}  // namespace
