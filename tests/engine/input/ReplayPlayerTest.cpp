// Playing a replay script into the engine's input frame by frame, and recording what the input applied.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"
#include "support/UiTestSupport.h"

namespace {

using engine::PointerPhase;

// Runs scripts against a small UI world. A player feeds the engine's input, the observer set here
// notes what each frame applied, and the tests compare those notes with the script.
class ReplayPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* canvas = world.MakeCanvas();
        // Reference y counts down from the top and pixel y counts up from the bottom. The screen
        // is 960 pixels high, so 680 px is 960 - 680 = 280 in reference pixels.
        world.MakeRect(canvas, "Button", {100, 50}, {0, 200});  // centre (270, 680) px, (270, 280) reference
        // This object and NoRect are there to be refused: one is switched off, the other is made
        // without a layout rectangle.
        world.MakeRect(canvas, "Hidden", {100, 50}, {0, -200})->SetActive(false);
        world.engine.CreateObject("NoRect");
        // Every event the input applies, as "frame phase x,y" or "frame key N".
        world.engine.GetInput().SetFrameObserver([this](const engine::Input& input, double) {
            // The count is read inside the observer, so each note carries the frame that applied
            // the event, not the one its script time suggests.
            std::uint64_t frame = world.engine.Clock().FrameCount();
            for (const engine::PointerEvent& event : input.PointerEvents()) {
                const char* phase = event.phase == PointerPhase::Down ? "down"
                                    : event.phase == PointerPhase::Up ? "up"
                                                                      : "move";
                applied.push_back(
                    fmt::format("{} {} {},{}", frame, phase, event.positionPixels.x, event.positionPixels.y));
            }
            // Keys are noted after all pointer events of the frame, so the list does not show how
            // the two kinds were ordered within one frame.
            for (engine::Key key : input.KeyEvents())
                applied.push_back(fmt::format("{} key {}", frame, static_cast<int>(key)));
        });
    }
    // The quit request is tested before each frame, so the frame that carries out "end" is the
    // last one run. The limit turns a script that never quits into a failed check instead of an
    // endless loop.
    void RunUntilQuit(int maxFrames = 100) {
        for (int i = 0; i < maxFrames && !world.engine.App().IsQuitRequested(); ++i) world.engine.RunFrame();
    }

    testsupport::UiWorld world;
    std::vector<std::string> applied;
    engine::LogCapture log;
};

TEST_F(ReplayPlayerTest, EachActionTakesEffectInTheFirstFrameThatReachesItsTime) {
    // 1/60 s frames: 0.05 s is frame 3, 0.1 s frame 6, 0.2 s frame 12, 0.3 s frame 18, 0.4 s frame 24.
    engine::ReplayPlayer player(world.engine, engine::ReplayScript::Parse("at 0.05 tap Button\n"
                                                                          "at 0.1 down 100 100\n"
                                                                          "at 0.1 move Button 10 -20\n"
                                                                          "at 0.2 up\n"
                                                                          "at 0.3 key back\n"
                                                                          "at 0.4 end\n",
                                                                          "play.txt"));
    // Only the engine is driven. The player acts from within its frames, so it has to stay alive
    // for the whole run.
    RunUntilQuit();
    // "down 100 100" lands at y = 960 - 100 = 860. "move Button 10 -20" starts from the button's
    // centre (270, 280) and gives (280, 260) in reference pixels, which is (280, 700) on screen.
    // Both fall in frame 6 and keep the script's order.
    EXPECT_EQ(applied, (std::vector<std::string>{"3 down 270,680", "4 up 270,680",  // a tap spans two frames
                                                 "6 down 100,860", "6 move 280,700",
                                                 "12 up 280,700",  // up without a point: where the finger is
                                                 "18 key 0"}));
    EXPECT_EQ(world.engine.Clock().FrameCount(), 24u);  // end quits in its frame
    EXPECT_TRUE(player.Finished());
}

TEST_F(ReplayPlayerTest, TwoTapsInOneFrameAreBothReleasedInTheNext) {
    engine::ReplayPlayer player(world.engine, engine::ReplayScript::Parse("at 0.05 tap Button\n"
                                                                          "at 0.05 tap 10 20\n"
                                                                          "at 0.1 end\n",
                                                                          "play.txt"));
    RunUntilQuit();
    // Each release comes at its own tap's point. Remembering only one pending release would lose
    // the other or put it in the wrong place.
    EXPECT_EQ(applied, (std::vector<std::string>{"3 down 270,680", "3 down 10,940", "4 up 270,680", "4 up 10,940"}));
}

TEST_F(ReplayPlayerTest, AnObjectThatCannotBeTouchedAtItsTimeIsSkippedWithAWarningNamingTheLine) {
    engine::ReplayPlayer player(world.engine, engine::ReplayScript::Parse("at 0.05 tap Hidden\n"
                                                                          "at 0.06 down Gone 0 5\n"
                                                                          "at 0.07 down NoRect\n"
                                                                          "at 0.1 tap Button\n"
                                                                          "at 0.2 end\n",
                                                                          "play.txt"));
    RunUntilQuit();
    EXPECT_EQ(log.Texts(engine::LogKind::Warning),
              (std::vector<std::string>{"replay play.txt:1: 'Hidden' is inactive; the action is skipped",
                                        "replay play.txt:2: no object named 'Gone' is loaded; the action is skipped",
                                        "replay play.txt:3: 'NoRect' has no layout rectangle; the action is skipped"}));
    // A skipped tap leaves no release behind either, so only the good tap's two events are here.
    EXPECT_EQ(applied, (std::vector<std::string>{"6 down 270,680", "7 up 270,680"}));
}

TEST_F(ReplayPlayerTest, ARecordingOfAReplayReadsBackAsTheSameEventsInTheSameFrames) {
    std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-record-XXXXXX").string();
    // mkdtemp overwrites the X characters in this string with a unique ending and creates the
    // folder, so runs side by side do not share a file.
    std::filesystem::path folder = mkdtemp(pattern.data());
    std::filesystem::path file = folder / "rec.txt";
    {
        engine::ReplayPlayer player(world.engine, engine::ReplayScript::Parse("at 0.05 tap Button\n"
                                                                              "at 0.1 down 100.25 100\n"
                                                                              "at 0.15 move Button 10.5 -20\n"
                                                                              "at 0.2 up\n"
                                                                              "at 0.3 key back\n"
                                                                              "at 0.4 end\n",
                                                                              "play.txt"));
        // Removes the fixture's observer before the recorder is set up. Nothing is noted in
        // applied from here on; the check goes by the recorded file.
        world.engine.GetInput().SetFrameObserver({});
        engine::ReplayRecorder recorder(world.engine, file);
        RunUntilQuit();
        // Supplies the time for the closing "end" line: the run stops in frame 24, which is 0.4 s.
        recorder.End(world.engine.Clock().UnscaledTime());
    }
    // Read only after the block above has destroyed the recorder and the player.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove_all(folder);
    engine::ReplayScript recorded = engine::ReplayScript::Parse(text.str(), "rec.txt");
    // The same script in absolute reference pixels, the tap as its two frames.
    std::vector<std::string> lines;
    // Comparing lines formatted from the parsed actions proves that the recording can be read
    // back, and leaves its comments and spacing out of the check.
    for (const auto& action : recorded.Actions()) lines.push_back(engine::ReplayScript::FormatLine(action));
    // The tap's release is in frame 4, at 0.06666... s. It is cut to 0.0666, since rounding up to
    // 0.0667 would pass that frame's time and replay it in frame 5. The move is resolved to a
    // plain point: 270 + 10.5 and 280 - 20.
    EXPECT_EQ(lines, (std::vector<std::string>{"at 0.0500 down 270 280", "at 0.0666 up 270 280",
                                               "at 0.1000 down 100.25 100", "at 0.1500 move 280.5 260",
                                               "at 0.2000 up 280.5 260", "at 0.3000 key back", "at 0.4000 end"}));
}

}  // namespace
