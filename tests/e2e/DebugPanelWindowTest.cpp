// The debug panel and its log viewer in a window under a virtual X server with Mesa's software
// renderer, opened by a replay of taps as a developer would. Where each thing must appear comes
// from the same content laid out headless at the window's size.
#include "engine/content/ObjectTemplate.h"
#include "engine/engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/debug/LogMessageWindow.h"
#include "support/Screenshot.h"
#include "support/WindowRun.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using testing_support::CountPixels;
using testing_support::HaveXvfbRun;
using testing_support::Image;
using testing_support::Near;
using testing_support::Region;

constexpr glm::vec3 kRed{255, 0, 0};
constexpr glm::vec3 kYellow{255, 235, 4};       // the colour tags' yellow
constexpr glm::vec3 kPlainText{230, 237, 243};  // the log line's own label colour
constexpr glm::vec3 kGreen{0, 255, 0};
constexpr glm::vec3 kSliderFill{62, 142, 208};
// Glyph cores come out at the text colour; their antialiased edges are left out by the tolerance.
constexpr float kGlyphTolerance = 40.0f;

Region RegionOf(const engine::SceneObject& object) {
    auto corners = object.GetComponent<engine::LayoutRect>()->WorldCorners();
    return Region{static_cast<int>(std::lround(corners[0].x)), static_cast<int>(std::lround(corners[0].y)),
                  static_cast<int>(std::lround(corners[2].x)) - 1, static_cast<int>(std::lround(corners[2].y)) - 1};
}

// The debug panel laid out headless at 540 × 960, open on its log viewer with lines lines.
struct PanelLayout {
    explicit PanelLayout(int lines) : e(Options()) {
        game::RegisterGameTypes(e);
        e.App().SetDeveloperTools(true);
        panel = e.Instantiate("Debug/DebugPanel");
        panel->Find("DebugRoot")->SetActive(true);
        auto* window = panel->Find("LogWindow")->GetComponent<game::LogMessageWindow>();
        window->Show();
        for (int i = 0; i < lines; ++i) window->UpdateLogText("line", "", engine::LogKind::Log);
        e.RunFrame();
    }
    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.platform = std::make_unique<engine::HeadlessPlatform>(glm::ivec2(540, 960));
        return options;
    }
    Region Line(int index) const {
        const auto& views = panel->Find("LogWindow/Window/LogList/Content")->Children();
        return RegionOf(*views.at(static_cast<std::size_t>(index)));
    }
    Region Of(const std::string& path) const { return RegionOf(*panel->Find(path)); }

    engine::Engine e;
    engine::SceneObject* panel = nullptr;
};

// Runs the game in a window with a replay and keeps its last frame.
void RunWithReplay(const std::string& name, const std::string& arguments, Image& shot) {
    fs::path folder = fs::temp_directory_path() / ("roadwheel-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    fs::path png = folder / "shot.png";
    fs::path log = folder / "run.log";
    int status = testing_support::RunWindowed(arguments + " --debug-panel --data-dir '" + (folder / "data").string() +
                                                  "' --screenshot '" + png.string() + "'",
                                              log);
    std::string output = testing_support::ReadAll(log);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    ASSERT_TRUE(engine::ReadPngFile(png, shot.width, shot.height, shot.rgba)) << "no screenshot at " << png << "\n"
                                                                              << output;
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    fs::remove_all(folder);
}

int CountNear(const Image& shot, Region region, glm::vec3 colour) {
    return CountPixels(shot, region, [&](glm::vec3 pixel) { return Near(pixel, colour, kGlyphTolerance); });
}

TEST(DebugPanelWindowTest, TheLogViewerDrawsPlainWarningAndErrorLinesInTheirColoursAndARepeatedErrorOnce) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    PanelLayout layout(4);
    Image shot;
    RunWithReplay("log-viewer",
                  "--scene Scenes/Demo/LogViewerDemo --replay '" ROADWHEEL_REPLAYS_DIR "/log_viewer_demo.txt'", shot);
    ASSERT_FALSE(HasFatalFailure());
    // The demo writes a plain line, a warning, two errors from one place, then a plain line: the
    // second error is left out, so the fourth line is plain again.
    struct Line {
        const char* what;
        glm::vec3 colour;
    };
    const Line lines[] = {
        {"plain", kPlainText}, {"warning", kYellow}, {"error", kRed}, {"plain after the error", kPlainText}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lines[i].what);
        Region band = layout.Line(i);
        int own = CountNear(shot, band, lines[i].colour);
        EXPECT_GT(own, 80) << "line " << i << " is not drawn in its colour";
        for (glm::vec3 other : {kPlainText, kYellow, kRed}) {
            if (other != lines[i].colour) {
                EXPECT_LT(CountNear(shot, band, other), own / 10) << "line " << i;
            }
        }
    }
}

TEST(DebugPanelWindowTest, TheOpenPanelDrawsOverTheDrivingHudWithTheWheelStillShownBelowIt) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs xvfb); no window test";
    PanelLayout layout(0);
    Image shot;
    RunWithReplay("debug-panel-hud", "--replay '" ROADWHEEL_REPLAYS_DIR "/debug_panel_over_hud.txt'", shot);
    ASSERT_FALSE(HasFatalFailure());

    // The time-scale slider, half filled at 1 of 2, and the ad switch's green "ON".
    Region fill = layout.Of("DebugRoot/TimeScale/Slider/Fill");
    int fillArea = (fill.right - fill.left + 1) * (fill.top - fill.bottom + 1);
    EXPECT_GT(CountNear(shot, fill, kSliderFill) * 10, fillArea * 9) << "the slider's fill is not drawn";
    EXPECT_GT(CountNear(shot, layout.Of("DebugRoot/AdMode/Value"), kGreen), 80)
        << "the ad switch does not read ON in green";

    // The HUD's wheel below the panel: its sprite, unturned (the finger rests straight up), drawn
    // texel for texel except where the finger's pointer covers it.
    engine::ObjectTemplate* hud = layout.e.Resources().Load<engine::ObjectTemplate>("InGameUICanvas").get();
    ASSERT_NE(hud, nullptr);
    engine::SceneObject* canvas = layout.e.Instantiate(*hud);
    layout.e.System<engine::UiSystem>()->LayOut();
    Region wheel = RegionOf(*canvas->Find("HUDRoot/Wheel"));
    Image sprite;
    ASSERT_TRUE(engine::ReadPngFile(fs::path(ROADWHEEL_ASSETS_DIR) / "Resources/Hud/Wheel.png", sprite.width,
                                    sprite.height, sprite.rgba));
    int opaque = 0, matching = 0;
    for (int y = wheel.bottom; y <= wheel.top; y += 3) {
        for (int x = wheel.left; x <= wheel.right; x += 3) {
            int tx = (x - wheel.left) * sprite.width / (wheel.right - wheel.left + 1);
            int row = (wheel.top - y) * sprite.height / (wheel.top - wheel.bottom + 1);
            if (sprite.rgba[(static_cast<std::size_t>(row) * sprite.width + tx) * 4 + 3] < 255) continue;
            ++opaque;
            matching += Near(shot.At(x, y), sprite.TopDown(tx, row), 24.0f) ? 1 : 0;
        }
    }
    EXPECT_GT(matching * 10, opaque * 7) << matching << " of " << opaque << " wheel texels are drawn";
}

}  // namespace
