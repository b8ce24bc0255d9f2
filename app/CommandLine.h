#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the executable was asked to do.
struct CommandLine {
    bool headless = false;
    bool gles = false;              // a windowed run asks for OpenGL ES 3.0 first
    bool help = false;
    bool verbose = false;           // info messages on the console too
    bool trace = false;             // trace lines on standard output
    std::uint64_t frames = 0;       // 0: no limit
    double seconds = 0.0;           // game seconds; 0: no limit
    std::string dataDir;            // empty: the user's data folder
    std::string assetsDir;          // empty: the content the build was made with
    std::string scene;              // a scene path to run instead of build index 0
    std::string screenshot;         // PNG written at exit
    std::string replay;             // a replay script to play
    std::string record;             // where to write the input as a replay script
    int autoplay = 0;               // stages the autopilot plays (strikes in the playground)
    int autoplayNoise = 0;          // seed of the autopilot's noise on steering and timing; 0: none
    bool playground = false;        // start in the action kit's playground
    bool debugPanel = false;        // keep the in-game debug panel and its log viewer
    bool title = false;             // the set-up opens the title screen instead of a stage
    bool frameStats = false;        // frame times, CPU, draws and start-up printed at exit
    std::optional<int> fpsCap;      // overrides the game's frame rate; 0: no limit
    bool printSaved = false;
    std::vector<std::string> saves;  // key=value assignments
    std::vector<std::string> settings;  // section.key=value overrides of the project settings
};

// Parses argv; options with a value take it as the next argument or after '=' (--frames=600).
// Returns an error text naming the bad option, or nullopt.
std::optional<std::string> ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

const char* UsageText();

// $XDG_DATA_HOME/roadwheel, or ~/.local/share/roadwheel.
std::string DefaultDataDir();

}  // namespace app
