#pragma once

// Runs the real executable in a window under a virtual X server with Mesa's software renderer,
// for tests that look at the screenshots it saves.
#include "support/RoadwheelRun.h"

#include <gtest/gtest.h>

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

// Whether a window test can run: under a display here, or by starting itself under xvfb-run.
inline bool CanRunWindowed() { return std::getenv("DISPLAY") != nullptr || HaveXvfbRun(); }

// The file's text, or empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shell command that runs program (with its arguments) in a 540 × 960 window of its own
// virtual X server; authority holds the server's authority file. The shader cache lives in the
// build folder, so later runs start warm. One virtual X server at a time on the machine:
// xvfb-run's choice of a free display number races with another starting at once, and the loser
// fails after the run. The X authority file lives in a folder of the test's own: xvfb-run's own
// temporary folder sometimes cannot be removed after the run, which it reports as a failure.
inline std::string WindowedCommand(const std::string& program, const TempFolder& authority) {
    std::filesystem::path cache = std::filesystem::path(ROADWHEEL_BINARY).parent_path().parent_path() / "mesa-shader-cache";
    std::filesystem::path lock = std::filesystem::temp_directory_path() / "roadwheel-xvfb.lock";
    return "MESA_SHADER_CACHE_DIR='" + cache.string() + "' LIBGL_ALWAYS_SOFTWARE=1 flock '" + lock.string() +
           "' xvfb-run -a -f '" + (authority.Path() / "Xauthority").string() + "' -s '-screen 0 540x960x24' " + program;
}

// Runs roadwheel with the arguments in a window, its output going to log; returns the status
// std::system gives.
inline int RunWindowed(const std::string& arguments, const std::filesystem::path& log) {
    TempFolder authority;
    std::string command = WindowedCommand(RoadwheelCommand() + " " + arguments, authority) + " >'" + log.string() + "' 2>&1";
    return std::system(command.c_str());
}

// This test program again, with only the tests of filter, in a window of its own virtual X server.
inline int RunSelfWindowed(const std::string& filter, std::string& output) {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    TempFolder authority;
    return RunCommand(WindowedCommand("'" + self.string() + "' --gtest_filter=" + filter, authority), output);
}

// True when the test is to run here (under a display); otherwise it has run itself windowed, with
// only the tests of filter, and checked that one passed there.
inline bool RunsHere(const std::string& filter) {
    if (std::getenv("DISPLAY") != nullptr) return true;
    std::string output;
    EXPECT_EQ(RunSelfWindowed(filter, output), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return false;
}

}  // namespace testing_support
