// Saved progress the game cannot use as stored, met at start-up by the real game booted headless.
#include "game/data/SavedValueReport.h"
#include "game/debug/Autopilot.h"
#include "game/ingame/Global.h"
#include "support/GameSession.h"

#include <fmt/format.h>

namespace {

using SavedProgressTest = testing_support::GameSession;

// Counts the warnings that contain the given part, so a test can pin the steady part of a message
// and leave the rest open. A text holding the part twice still counts once.
int WarningsWith(const engine::LogCapture& log, const std::string& part) {
    int count = 0;
    for (const std::string& text : log.Texts(engine::LogKind::Warning)) count += text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(SavedProgressTest, AStageOutOfRangeIsReportedOncePlaysAsOneAndIsKeptUntilAClear) {
    // Stored before the title is awaited, so the start-up meets it. 0 lies just below the first
    // stage.
    engine->Preferences().SetInt("stage_id", 0);
    WaitForTitle();
    EXPECT_EQ(Caption(), "STAGE 1");
    EXPECT_EQ(SavedStage(), 0);
    ASSERT_NE(game::Global::Param(), nullptr);
    const std::string report =
        fmt::format(fmt::runtime(game::SavedValueReport::kStageOutOfRange), 0, game::Global::Param()->Stage.STAGE_MAX);
    EXPECT_EQ(log.Count(engine::LogKind::Warning, report), 1);

    // Playing reads the stage again, without a write and without a second report.
    engine::Handle<game::InGameManager> firstVisit(Manager());
    game::Autopilot autopilot(1);
    ASSERT_TRUE(RunUntil([&] {
        autopilot.BeforeFrame(*engine);
        return autopilot.Finished();
    }, 60 * 90));
    ASSERT_TRUE(autopilot.Results().at(0).cleared);
    EXPECT_EQ(autopilot.Results().at(0).stage, 1);
    EXPECT_EQ(SavedStage(), 0);

    // The clear saves the stage after the one played.
    RunSeconds(0.5);
    Tap("FinishRoot/NextButton");
    ASSERT_TRUE(RunUntil([&] { return !firstVisit; }, 200));
    WaitForTitle();
    // 2 is the stage played plus one (1 + 1), not the stored value plus one, which would give 1.
    EXPECT_EQ(SavedStage(), 2);
    EXPECT_EQ(Caption(), "STAGE 2");
    EXPECT_EQ(log.Count(engine::LogKind::Warning, report), 1);
}

TEST_F(SavedProgressTest, DamagedValuesAreReportedOnceAndKeptWhileTheGamePlaysTheDefaults) {
    engine->Preferences().SetString("stage_id", "seven");
    engine->Preferences().SetString("user_character_skin_id_list", "%%%");
    WaitForTitle();
    EXPECT_EQ(Caption(), "STAGE 1");
    EXPECT_EQ(WarningsWith(log, "Saved stage_id is damaged (holds a text, not an integer)"), 1);
    // The part ends at the open bracket, so the reason given inside it is left free, unlike the
    // stage_id message above.
    EXPECT_EQ(WarningsWith(log, "Saved user_character_skin_id_list is damaged ("), 1);
    // Read back as text, because the stored value is a text: this shows that the default was
    // played without being written over it.
    EXPECT_EQ(engine->Preferences().GetString("stage_id"), "seven");
    EXPECT_EQ(engine->Preferences().GetString("user_character_skin_id_list"), "%%%");
}

}  // namespace
