#pragma once

// Runs the real executable in a window under a virtual X server with Mesa's software renderer,
// for tests that look at the screenshots it saves.
#include "support/RoadwheelRun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// Window tests need a virtual X server for the game's own architecture; an emulated build has none.
inline bool HaveXvfbRun() {
    return std::string(ROADWHEEL_EMULATOR).empty() && std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The file's text, or empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs roadwheel with the arguments in a 540 × 960 window, its output going to log; returns the
// status std::system gives. The shader cache lives in the build folder, so later runs start warm.
// One virtual X server at a time on the machine: xvfb-run's choice of a free display number races
// with another starting at once, and the loser fails after the run. The X authority file lives in
// a folder of the test's own: xvfb-run's own temporary folder sometimes cannot be removed after
// the run, which it reports as a failure of the run.
inline int RunWindowed(const std::string& arguments, const std::filesystem::path& log) {
    std::filesystem::path cache = std::filesystem::path(ROADWHEEL_BINARY).parent_path().parent_path() / "mesa-shader-cache";
    std::filesystem::path lock = std::filesystem::temp_directory_path() / "roadwheel-xvfb.lock";
    TempFolder authority;
    std::string command = "MESA_SHADER_CACHE_DIR='" + cache.string() + "' LIBGL_ALWAYS_SOFTWARE=1 flock '" +
                          lock.string() + "' xvfb-run -a -f '" + (authority.Path() / "Xauthority").string() +
                          "' -s '-screen 0 540x960x24' " + RoadwheelCommand() + " " + arguments + " >'" +
                          log.string() + "' 2>&1";
    return std::system(command.c_str());
}

}  // namespace testing_support
