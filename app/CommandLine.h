#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the executable was asked to do.
struct CommandLine {
    bool headless = false;
    bool help = false;
    std::uint64_t frames = 0;       // 0: no limit
    double seconds = 0.0;           // game seconds; 0: no limit
    std::string dataDir;            // empty: the user's data folder
    std::string scene;              // a scene path to run instead of build index 0
    std::string screenshot;         // PNG written at exit
    int autoplay = 0;               // stages the autopilot plays
    bool title = false;             // the set-up opens the title screen instead of a stage
    bool printSaved = false;
    std::vector<std::string> saves;  // key=value assignments
};

// Parses argv; returns an error text naming the bad option, or nullopt.
std::optional<std::string> ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

const char* UsageText();

// $XDG_DATA_HOME/roadwheel, or ~/.local/share/roadwheel.
std::string DefaultDataDir();

}  // namespace app
