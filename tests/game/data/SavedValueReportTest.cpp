/*
 * Plants usable and unusable values in the save store, has SavedValueReport look at them, and
 * compares the exact list of warnings it logs. The tests also check which stage StandardSaveData
 * then loads and that the stored values stay as they were. Each test calls Engine() before it
 * touches the store or runs the report.
 */
#include "DataTestFixture.h"

#include "engine/core/Log.h"
#include "game/data/SavedValueReport.h"
#include "game/data/StandardSaveData.h"

using game::SavedValueReport;
using game::StandardSaveData;

class SavedValueReportTest : public DataTest {
protected:
    std::vector<std::string> Report() {
        engine::LogCapture log;
        SavedValueReport::ReportUnusableValues({.stageMax = 15});
        // An unusable save is a matter for warnings, so an error logged during the pass fails the
        // test even though only the warnings are returned.
        EXPECT_TRUE(log.Texts(engine::LogKind::Error).empty());
        return log.Texts(engine::LogKind::Warning);
    }
};

TEST_F(SavedValueReportTest, StagesOutsideTheRangeAreReportedAndPlayAsOneWithoutAWrite) {
    struct Case {
        int stored;
        std::vector<std::string> warnings;
        int played;
    };
    const std::string outside = "is outside 1..15; stage 1 is played and the stored value is kept until a clear";
    const Case cases[] = {
        {0, {"Saved stage_id 0 " + outside}, 1},
        {16, {"Saved stage_id 16 " + outside}, 1},
        {-3, {"Saved stage_id -3 " + outside}, 1},
        {1, {}, 1},
        {15, {}, 15},
    };
    Engine();
    for (const Case& c : cases) {
        Store().SetInt("stage_id", c.stored);
        EXPECT_EQ(Report(), c.warnings) << c.stored;
        EXPECT_EQ(StandardSaveData::LoadStageIdWithin(15), c.played) << c.stored;
        // Read back after both the report and the load, so a write by either would show here, for
        // instance 16 turned into 1.
        EXPECT_EQ(Store().GetInt("stage_id"), c.stored);
    }
}

TEST_F(SavedValueReportTest, DamagedValuesAreReportedOnceEachAndKept) {
    Engine();
    Store().SetString("stage_id", "seven");
    Store().SetString("user_character_skin_id_list", "%%%");
    // The 37 in the second message is the character code of '%', the first character of the stored
    // list.
    EXPECT_EQ(Report(), (std::vector<std::string>{
                            "Saved stage_id is damaged (holds a text, not an integer); its default is used and the "
                            "stored value is kept",
                            "Saved user_character_skin_id_list is damaged (character 37 at offset 0 is not Base64); its default "
                            "is used and the stored value is kept"}));
    EXPECT_EQ(StandardSaveData::LoadStageIdWithin(15), 1);
    EXPECT_EQ(Store().GetString("stage_id"), "seven");
    EXPECT_EQ(Store().GetString("user_character_skin_id_list"), "%%%");
}

TEST_F(SavedValueReportTest, AFreshStoreIsNotReportedAndStaysEmpty) {
    Engine();
    EXPECT_TRUE(Report().empty());
    EXPECT_TRUE(Store().Keys().empty());
}
