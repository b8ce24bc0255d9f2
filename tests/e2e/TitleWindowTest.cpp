// The title screen, the skin shop's purchase dialog and the quit dialog in a real window under a
// virtual X server: a replay script taps the buttons and presses the back key as a player would,
// and the screenshot taken at its end must show what the player sees.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/render/ImageFile.h"
#include "support/RoadwheelRun.h"
#include "support/Screenshot.h"
#include "support/WindowRun.h"

namespace {

using testing_support::Area;
using testing_support::CountPixels;
using testing_support::HaveXvfbRun;
using testing_support::Image;
using testing_support::Near;
using testing_support::Region;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Colours of the content (assets/Scenes/Title.json, the dialog templates, the stage previews),
// in 0..255.
constexpr glm::vec3 kTitleBackground{0x17, 0x32, 0x4D};
constexpr glm::vec3 kPreviewWater{30, 90, 134};
constexpr glm::vec3 kPreviewRoad{78, 84, 94};
constexpr glm::vec3 kSkinSixBody{0x8A, 0x4F, 0xD8};
constexpr glm::vec3 kDialogPanel{0x1B, 0x2A, 0x3C};

// Green, red: a tinted button sprite keeps its hue.
bool Greenish(glm::vec3 p) { return p.g > p.r + 60.0f && p.g > p.b + 30.0f; }
bool Reddish(glm::vec3 p) { return p.r > p.g + 80.0f && p.r > p.b + 60.0f; }

// Runs the game in a window with a replay script after `before` (headless set-up commands),
// and reads the screenshot taken when the script ends.
void RunScript(const std::string& options, const std::string& script, const std::string& before, Image& shot,
               std::string& output) {
    testing_support::TempFolder folder;
    std::string data = (folder.Path() / "data").string();
    if (!before.empty()) {
        std::string ignored;
        ASSERT_EQ(testing_support::RunRoadwheel(before + " --data-dir '" + data + "'", ignored), 0) << ignored;
    }
    std::filesystem::path replay = folder.Write("play.txt", script);
    std::filesystem::path png = folder.Path() / "shot.png";
    int status = testing_support::RunWindowed(
        options + " --replay '" + replay.string() + "' --data-dir '" + data + "' --screenshot '" + png.string() + "'",
        folder.Path() / "run.log");
    output = testing_support::ReadAll(folder.Path() / "run.log");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    ASSERT_TRUE(engine::ReadPngFile(png, shot.width, shot.height, shot.rgba)) << output;
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
}

TEST(TitleWindowTest, TheTitleScreenShowsTheStageItsPreviewAndTheStartButton) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    Image shot;
    std::string output;
    RunScript("--title", "at 4.5 end\n", "", shot, output);
    ASSERT_FALSE(HasFatalFailure());
    const Region whole{0, 0, kWidth - 1, kHeight - 1};
    EXPECT_GT(CountPixels(shot, whole, [](glm::vec3 p) { return Near(p, kTitleBackground, 3.0f); }), Area(whole) / 4);
    // The preview of stage 1 in its frame: water around a straight road.
    const Region preview{126, 331, 414, 709};
    int water = CountPixels(shot, preview, [](glm::vec3 p) { return Near(p, kPreviewWater, 3.0f); });
    int road = CountPixels(shot, preview, [](glm::vec3 p) { return Near(p, kPreviewRoad, 3.0f); });
    EXPECT_GT(water, Area(preview) / 2) << water;
    EXPECT_GT(road, Area(preview) / 20) << road;
    const Region startButton{120, 200, 420, 270};
    EXPECT_GT(CountPixels(shot, startButton, Greenish), Area(startButton) / 2);
    // "STAGE 1" in white above the preview.
    const Region stageLabel{100, 720, 440, 790};
    EXPECT_GT(CountPixels(shot, stageLabel, [](glm::vec3 p) { return Near(p, glm::vec3(242, 245, 248), 12.0f); }), 300);
}

TEST(TitleWindowTest, TheSkinShopsPurchaseDialogShowsTheSkinOverTheDimmedList) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    Image shot;
    std::string output;
    // Skin 6 is the first of the list's second row, 72 below the list's centre and 208 left of it.
    RunScript("--title",
              "at 4 tap SkinButton\n"
              "at 4.5 tap NodeRoot -208 72\n"
              "at 5.2 end\n",
              "--save point=1000", shot, output);
    ASSERT_FALSE(HasFatalFailure());
    // The dialog's thumbnail: the purple car, undimmed, inside the panel.
    const Region thumbnail{222, 582, 318, 678};
    int purple = CountPixels(shot, thumbnail, [](glm::vec3 p) { return Near(p, kSkinSixBody, 10.0f); });
    EXPECT_GT(purple, 600) << purple;
    const Region panel{60, 260, 480, 700};
    EXPECT_GT(CountPixels(shot, panel, [](glm::vec3 p) { return Near(p, kDialogPanel, 6.0f); }), Area(panel) / 4);
    const Region buyButton{90, 270, 240, 320};
    EXPECT_GT(CountPixels(shot, buyButton, Greenish), Area(buyButton) / 2);
    // The list and the background lie behind the filter: no undimmed background is left.
    const Region top{0, 860, kWidth - 1, kHeight - 1};
    EXPECT_EQ(CountPixels(shot, top, [](glm::vec3 p) { return Near(p, kTitleBackground, 3.0f); }), 0);
}

TEST(TitleWindowTest, TheBackKeyWhileDrivingShowsTheQuitDialogOverTheHud) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    Image shot;
    std::string output;
    RunScript("",
              "at 5 tap StartButton\n"
              "at 5.5 down Wheel\n"
              "at 7 key back\n"
              "at 7.5 key back\n"
              "at 8.5 end\n",
              "", shot, output);
    ASSERT_FALSE(HasFatalFailure());
    const Region panel{60, 350, 480, 600};
    EXPECT_GT(CountPixels(shot, panel, [](glm::vec3 p) { return Near(p, kDialogPanel, 6.0f); }), Area(panel) / 3);
    const Region yesButton{90, 390, 240, 430};
    EXPECT_GT(CountPixels(shot, yesButton, Reddish), Area(yesButton) / 2);
    // The driving view goes on behind the filter: the sky and the road, dimmed but not black.
    const Region above{0, 760, kWidth - 1, 880};
    EXPECT_GT(CountPixels(shot, above, [](glm::vec3 p) { return p.b > 20.0f && p.b < 140.0f; }), Area(above) / 2);
}

}  // namespace
