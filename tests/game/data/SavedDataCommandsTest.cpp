/*
 * Checks the two text commands for saved values. PrintSavedValues lists the known keys in a fixed
 * order and then the unknown ones, and WriteSavedValue parses one key=value assignment and stores
 * it. Both return 0 for success and 1 for failure, and write their messages to the stream they are
 * given. The fixture's helpers capture that stream, so a test can compare the exact text and then
 * look into the store.
 */
#include "DataTestFixture.h"

#include "game/data/CharacterSkinSaveData.h"
#include "game/data/SavedDataCommands.h"
#include "game/data/StandardSaveData.h"

#include <sstream>

class SavedDataCommandsTest : public DataTest {
protected:
    // Checks the return code here, so a test that expects damaged values has to pass 1.
    std::string Print(int expectedCode = 0) {
        std::ostringstream out;
        EXPECT_EQ(game::PrintSavedValues(out), expectedCode);
        return out.str();
    }
    // The highest stage is handed in by the caller and is 15 throughout these tests, which is
    // where the range 1..15 in the messages comes from.
    int Write(std::string_view assignment, std::string* error = nullptr) {
        std::ostringstream out;
        const int code = game::WriteSavedValue(assignment, {.stageMax = 15}, out);
        if (error) *error = out.str();
        return code;
    }
};

TEST_F(SavedDataCommandsTest, FreshStorePrintsEveryDefault) {
    Engine();
    // The date shown for an absent quit time is the one with zero ticks, the first day of year 1.
    EXPECT_EQ(Print(),
              "stage_id = 1 (default)\n"
              "point = 0 (default)\n"
              "is_tutorial = false (default)\n"
              "offline_elapsed_time = 00:00:00 (default)\n"
              "quit_date_time = 01/01/0001 00:00:00 (default)\n"
              "select_character_skin_id = 0 (default)\n"
              "user_character_skin_id_list = [] (default)\n");
}

TEST_F(SavedDataCommandsTest, WrittenValuesPrintDecodedByTheirRecordTypes) {
    Engine();
    EXPECT_EQ(Write("stage_id=4"), 0);
    EXPECT_EQ(Write("is_tutorial=true"), 0);
    // One day, 2 hours, 3 minutes and 4.5 seconds. Printing fills the fraction up to seven digits,
    // so .5 comes back as .5000000.
    EXPECT_EQ(Write("offline_elapsed_time=1.02:03:04.5"), 0);
    EXPECT_EQ(Write("quit_date_time=12/23/2026 13:05:09"), 0);
    EXPECT_EQ(Write("user_character_skin_id_list=[3,1]"), 0);
    // A key outside the known list is printed last with its raw text. It does not count as damage,
    // so the code stays 0.
    Store().SetString("custom", "x");
    EXPECT_EQ(Print(),
              "stage_id = 4\n"
              "point = 0 (default)\n"
              "is_tutorial = true\n"
              "offline_elapsed_time = 1.02:03:04.5000000\n"
              "quit_date_time = 12/23/2026 13:05:09\n"
              "select_character_skin_id = 0 (default)\n"
              "user_character_skin_id_list = [3, 1]\n"
              "custom = x (unknown key)\n");
    EXPECT_EQ(game::CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value(), (std::vector<std::int32_t>{3, 1}));
}

TEST_F(SavedDataCommandsTest, UndecodableValuesPrintAsDamagedOnTheirOwnLines) {
    Engine();
    // Four Base64 characters carry three bytes, which is why the message says that the stream ends
    // at byte 3.
    Store().SetString("user_character_skin_id_list", "AAAA");
    // Here a text sits where an integer belongs, and the next line does the reverse. Each damaged
    // value spoils only its own line, but a single one is enough to make the code 1.
    Store().SetString("stage_id", "seven");
    Store().SetInt("quit_date_time", 3);
    EXPECT_EQ(Print(1),
              "stage_id: damaged (holds a text, not an integer)\n"
              "point = 0 (default)\n"
              "is_tutorial = false (default)\n"
              "offline_elapsed_time = 00:00:00 (default)\n"
              "quit_date_time: damaged (holds an integer, not a text)\n"
              "select_character_skin_id = 0 (default)\n"
              "user_character_skin_id_list: damaged (stream ends at byte 3 inside the stream header)\n");
    // Printing only reads, so the damaged text is still there afterwards.
    EXPECT_EQ(Store().GetString("stage_id"), "seven");
}

TEST_F(SavedDataCommandsTest, BadAssignmentsAreErrorsAndWriteNothing) {
    Engine();
    // The stages 0 and 16 lie just outside the range. -3 is a proper integer and fails on the
    // range, whereas three fails earlier as no integer at all. 99999999999 is all digits but
    // exceeds the 32-bit maximum of 2147483647.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"stage_id", "error: \"stage_id\" is not key=value\n"},
        {"level=3", "error: \"level\" is not a saved value (known keys: stage_id, point, is_tutorial, offline_elapsed_time, "
                    "quit_date_time, select_character_skin_id, user_character_skin_id_list)\n"},
        {"stage_id=three", "error: \"three\" is not a valid 32-bit integer for stage_id\n"},
        {"stage_id=0", "error: \"0\" is not a valid stage (1..15) for stage_id\n"},
        {"stage_id=16", "error: \"16\" is not a valid stage (1..15) for stage_id\n"},
        {"stage_id=-3", "error: \"-3\" is not a valid stage (1..15) for stage_id\n"},
        {"point=99999999999", "error: \"99999999999\" is not a valid 32-bit integer for point\n"},
        {"is_tutorial=yes", "error: \"yes\" is not a valid boolean (true or false) for is_tutorial\n"},
        {"user_character_skin_id_list=[3,x]", "error: user_character_skin_id_list: \"[3,x]\" is not a list of 32-bit integers ([3,1])\n"},
        {"quit_date_time=2026-01-01", "error: quit_date_time: \"2026-01-01\" is not a date-time (MM/dd/yyyy HH:mm:ss)\n"},
    };
    for (const auto& [assignment, message] : cases) {
        std::string error;
        EXPECT_EQ(Write(assignment, &error), 1) << assignment;
        EXPECT_EQ(error, message) << assignment;
    }
    // The cases share one store, so this single check covers all of them.
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(SavedDataCommandsTest, StagesFromOneToTheLastAreWritten) {
    Engine();
    // Both ends of the allowed range are included.
    for (int stage : {1, 15}) {
        EXPECT_EQ(Write("stage_id=" + std::to_string(stage)), 0) << stage;
        EXPECT_EQ(Store().GetInt("stage_id"), stage);
    }
}

TEST_F(SavedDataCommandsTest, ListsAcceptSpacesAndEmptyBrackets) {
    Engine();
    // Spaces around the equals sign, the brackets and the numbers are dropped. A negative id is
    // accepted, because the list is checked for integers and not for known skins.
    EXPECT_EQ(Write("user_character_skin_id_list = [ 5 , -2 ]"), 0);
    EXPECT_EQ(game::CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value(), (std::vector<std::int32_t>{5, -2}));
    // The empty brackets replace the two ids written just before, so the empty list read below is
    // the result of this write.
    EXPECT_EQ(Write("user_character_skin_id_list=[]"), 0);
    EXPECT_TRUE(game::CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value().empty());
}

TEST(SavedDataCommands, AStoreThatIsNotOursPrintsTheReason) {
    char pattern[] = "/tmp/roadwheel-cmd-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    // SQLite takes an empty file for a new database, so the file needs other contents to be
    // refused.
    std::ofstream(dir / "preferences.sqlite3") << "not a database, but somebody's file" << std::string(2000, '.');
    {
        // The inner scope destroys the engine before the folder is removed.
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.dataDir = dir;
        engine::Engine engine(std::move(options));
        std::ostringstream out;
        EXPECT_EQ(game::PrintSavedValues(out), 1);
        EXPECT_EQ(out.str(), "error: preference store " + (dir / "preferences.sqlite3").string() +
                                 ": not a preference database: file is not a database\n");
        std::ostringstream error;
        // Writing fails on such a store as well, although the assignment itself is valid.
        EXPECT_EQ(game::WriteSavedValue("stage_id=2", {.stageMax = 15}, error), 1);
    }
    std::filesystem::remove_all(dir);
}
