/*
 * Turns the program's arguments into a CommandLine, and supplies the help text and the fallback
 * data folder. An argument is tried as a plain flag first, then looked up, by the part before any
 * '=', in a table whose readers convert, check and store its value. The first bad option ends the
 * parse with an error text, and conflicts between options are checked only once every argument has
 * been read. Readers write straight into the caller's struct, so after an error it can be partly
 * filled.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>

namespace app {

namespace {

// Succeeds only when the whole text is one number, so "" and "60x" both fail. A failed parse can
// still have changed value: "12x" leaves 12 in an integer.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    if constexpr (std::is_floating_point_v<Number>) {
        char* end = nullptr;
        value = static_cast<Number>(std::strtod(text.c_str(), &end));
        // Comparing end with the end of the text refuses trailing characters. The test against 0
        // also turns NaN away, since every such comparison with it is false.
        return !text.empty() && end == text.c_str() + text.size() && value >= 0;
    } else {
        // from_chars skips no leading space and accepts no plus sign. It reports a number too
        // large for the type as an error, and refuses a minus sign when the type is unsigned, as
        // for --frames.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }
}

// An option that takes a value: its reader stores the text and says whether it was good.
struct ValueOption {
    // Compared whole with the text before '=', so it includes the leading dashes.
    const char* name;
    const char* error;  // what the option needs, shown when the value is missing or bad
    // Returning false makes the parse fail, but does not undo what the reader has already stored.
    std::function<bool(const std::string&, CommandLine&)> read;
};

// Stores first and checks after, so an empty value clears the target before it is refused.
bool NotEmpty(const std::string& text, std::string& target) {
    target = text;
    return !text.empty();
}

// The table is built on the first call and the same vector is returned from then on. The parser
// relies on that: it compares iterators obtained from separate calls.
const std::vector<ValueOption>& ValueOptions() {
    static const std::vector<ValueOption> options = {
        {"--frames", "--frames needs a whole number of frames (1 or more)",
         [](const std::string& text, CommandLine& out) { return ParseNumber(text, out.frames) && out.frames > 0; }},
        {"--seconds", "--seconds needs a number of seconds above 0",
         [](const std::string& text, CommandLine& out) { return ParseNumber(text, out.seconds) && out.seconds > 0.0; }},
        {"--autoplay", "--autoplay needs a number of stages (1 or more)",
         [](const std::string& text, CommandLine& out) {
             // The field is signed, so "-3" parses as a number and it is the range test that
             // refuses it.
             return ParseNumber(text, out.autoplay) && out.autoplay >= 1;
         }},
        {"--fps-cap", "--fps-cap needs a whole number of frames per second (0 for no limit)",
         [](const std::string& text, CommandLine& out) {
             // Read into a local first, so the optional stays unset until the value is known to be
             // good. That keeps a cap of 0 (no limit) distinct from the option not being given.
             int cap = 0;
             if (!ParseNumber(text, cap) || cap < 0) return false;
             out.fpsCap = cap;
             return true;
         }},
        {"--autoplay-noise", "--autoplay-noise needs a seed (1 or more)",
         [](const std::string& text, CommandLine& out) {
             return ParseNumber(text, out.autoplayNoise) && out.autoplayNoise >= 1;
         }},
        {"--data-dir", "--data-dir needs a folder",
         [](const std::string& text, CommandLine& out) { return NotEmpty(text, out.dataDir); }},
        {"--assets", "--assets needs a content folder",
         [](const std::string& text, CommandLine& out) { return NotEmpty(text, out.assetsDir); }},
        {"--scene", "--scene needs a scene path such as Scenes/Boot",
         [](const std::string& text, CommandLine& out) { return NotEmpty(text, out.scene); }},
        {"--screenshot", "--screenshot needs a PNG file name",
         [](const std::string& text, CommandLine& out) { return NotEmpty(text, out.screenshot); }},
        {"--replay", "--replay needs a replay script file",
         [](const std::string& text, CommandLine& out) { return NotEmpty(text, out.replay); }},
        {"--record", "--record needs a file to write the replay script to",
         [](const std::string& text, CommandLine& out) { return NotEmpty(text, out.record); }},
        {"--setting", "--setting needs section.key=value",
         [](const std::string& text, CommandLine& out) {
             // Repeating the option adds an entry, in the order given, where a repeated
             // single-valued option overwrites the earlier value. Only the presence of '=' is
             // checked here.
             out.settings.push_back(text);
             return text.find('=') != std::string::npos;
         }},
        {"--save", "--save needs key=value",
         [](const std::string& text, CommandLine& out) {
             out.saves.push_back(text);
             return text.find('=') != std::string::npos;
         }},
    };
    return options;
}

// Matches the whole argument, so "--trace=1" is no flag. It goes on to the value table, is not
// found there under "--trace" either, and ends as an unknown option.
bool ReadFlag(const std::string& option, CommandLine& out) {
    if (option == "--headless") {
        out.headless = true;
    } else if (option == "--gles") {
        out.gles = true;
    } else if (option == "--help" || option == "-h") {
        out.help = true;
    } else if (option == "--debug-panel") {
        out.debugPanel = true;
    } else if (option == "--saved") {
        out.printSaved = true;
    } else if (option == "--trace") {
        out.trace = true;
    } else if (option == "--verbose") {
        out.verbose = true;
    } else if (option == "--playground") {
        out.playground = true;
    } else if (option == "--title") {
        out.title = true;
    } else if (option == "--frame-stats") {
        out.frameStats = true;
    } else {
        return false;
    }
    return true;
}

// Options that cannot go together, refused before anything runs.
std::optional<std::string> CheckCombination(const CommandLine& out) {
    if (out.headless && !out.screenshot.empty()) {
        return "--screenshot needs a window: it cannot be used with --headless";
    }
    if (out.playground && !out.scene.empty()) return "--playground and --scene both choose the first scene; give one";
    // The check above has already refused --playground together with --scene, so at most one of
    // them is set here, and either one conflicts with --title.
    if (out.title && (out.playground || !out.scene.empty())) {
        return "--title starts the game on its title screen; it cannot go with --playground or --scene";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    // Starts at 1 because argv[0] is by convention the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (ReadFlag(option, out)) continue;
        // Splits at the first '=' only, so the value may hold more of them:
        // "--setting=ads.everyNth=3" gives the name "--setting" and the value "ads.everyNth=3".
        // Without any '=', find returns npos and substr yields the whole argument as the name.
        std::size_t equals = option.find('=');
        std::string name = option.substr(0, equals);
        auto found = std::find_if(ValueOptions().begin(), ValueOptions().end(),
                                  [&](const ValueOption& each) { return name == each.name; });
        if (found == ValueOptions().end()) return "unknown option '" + option + "' (see --help)";
        std::string value;
        // "--scene=" counts as having a value, an empty one. The next argument is not taken in its
        // place, and the reader refuses the empty text.
        if (equals != std::string::npos) {
            value = option.substr(equals + 1);
        } else if (i + 1 < argc) {
            // Advancing i here keeps the loop from reading the value as an option. The argument is
            // taken as it stands, even with a leading dash, so "--fps-cap -5" reaches the reader's
            // own range check.
            value = argv[++i];
        } else {
            return std::string(found->error);
        }
        if (!found->read(value, out)) return std::string(found->error);
    }
    return CheckCombination(out);
}

// Written by hand, apart from the flag chain and the value table, so a new or changed option has
// to be entered here as well.
const char* UsageText() {
    return "usage: roadwheel [options]   (an option's value may also follow '=': --frames=600)\n"
           "  --headless          no window and no sound device; a deterministic 1/60 s clock\n"
           "  --frames N          stop after N frames (1 or more), then quit in order\n"
           "  --seconds S         stop after S seconds of game time (above 0), then quit in order\n"
           "  --data-dir DIR      where saved progress is kept (default: $XDG_DATA_HOME/roadwheel)\n"
           "  --assets DIR        read the content (ProjectSettings.json, Scenes/, Resources/) from DIR\n"
           "                      instead of the build's assets folder\n"
           "  --scene PATH        run this scene (e.g. Scenes/Demo/RenderDemo) instead of the boot scene\n"
           "  --gles              ask for OpenGL ES 3.0 first, as on a phone (windowed runs)\n"
           "  --screenshot FILE   save the last frame as PNG at exit (windowed runs only)\n"
           "  --autoplay N        the autopilot plays N stages through the on-screen wheel (with --headless)\n"
           "  --autoplay-noise SEED  the autopilot steers and times its moves like a less steady player, by SEED\n"
           "  --replay FILE       play the input of a replay script at its game times\n"
           "  --record FILE       write this run's input (a player's or the autopilot's) as a replay script\n"
           "  --trace             print a line per flow state, saved value, scene load, error and warning,\n"
           "                      and the final state at exit\n"
           "  --verbose           print info messages of the log too (normally only warnings and errors)\n"
           "  --playground        start in the action kit's playground (with --autoplay N: N strikes)\n"
           "  --title             start on the title screen (stage, points, skin shop)\n"
           "  --frame-stats       print at exit: frame times (median, p95, p99, max), own CPU per frame,\n"
           "                      draw calls and triangles per frame, time to the first frame and to Title,\n"
           "                      other threads' CPU per frame, frames over 33 ms after the first second\n"
           "  --fps-cap N         run windowed frames at N per second whatever the game asks (0: no limit)\n"
           "  --setting S.KEY=V   override a project setting for this run (V as JSON, else text),\n"
           "                      e.g. --setting ads.interstitialEveryNthNext=3\n"
           "  --debug-panel       keep the in-game debug panel; its log viewer captures from the start\n"
           "  --saved             print every saved value and exit\n"
           "  --save KEY=VALUE    write one saved value (lists as [3,1]) and exit\n"
           "  --help              this text\n";
}

// A variable that is set but empty counts as unset, so the search moves on to the next choice.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/roadwheel";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/roadwheel";
    }
    // With neither variable usable, the folder is relative to the working directory, so runs
    // started from different places use different data.
    return "roadwheel-data";
}

}  // namespace app
