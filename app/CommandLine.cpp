#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace app {

namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    if constexpr (std::is_floating_point_v<Number>) {
        char* end = nullptr;
        value = static_cast<Number>(std::strtod(text.c_str(), &end));
        return !text.empty() && end == text.c_str() + text.size() && value >= 0;
    } else {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace

std::optional<std::string> ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](std::string& text) -> bool {
            if (i + 1 >= argc) return false;
            text = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--headless") {
            out.headless = true;
        } else if (option == "--help" || option == "-h") {
            out.help = true;
        } else if (option == "--title") {
            out.title = true;
        } else if (option == "--saved") {
            out.printSaved = true;
        } else if (option == "--frames") {
            if (!value(text) || !ParseNumber(text, out.frames)) return "--frames needs a whole number of frames";
        } else if (option == "--seconds") {
            if (!value(text) || !ParseNumber(text, out.seconds)) return "--seconds needs a number of seconds";
        } else if (option == "--autoplay") {
            if (!value(text) || !ParseNumber(text, out.autoplay) || out.autoplay < 1) {
                return "--autoplay needs a number of stages (1 or more)";
            }
        } else if (option == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (option == "--scene") {
            if (!value(out.scene) || out.scene.empty()) return "--scene needs a scene path such as Scenes/Boot";
        } else if (option == "--screenshot") {
            if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a PNG file name";
        } else if (option == "--save") {
            if (!value(text) || text.find('=') == std::string::npos) return "--save needs key=value";
            out.saves.push_back(text);
        } else {
            return "unknown option '" + option + "' (see --help)";
        }
    }
    return std::nullopt;
}

const char* UsageText() {
    return "usage: roadwheel [options]\n"
           "  --headless          no window and no sound device; a deterministic 1/60 s clock\n"
           "  --frames N          stop after N frames, then quit in order\n"
           "  --seconds S         stop after S seconds of game time, then quit in order\n"
           "  --data-dir DIR      where saved progress is kept (default: $XDG_DATA_HOME/roadwheel)\n"
           "  --scene PATH        run this scene (e.g. Scenes/Demo/RenderDemo) instead of the boot scene\n"
           "  --screenshot FILE   save the last frame as PNG at exit (windowed runs)\n"
           "  --autoplay N        the autopilot plays N stages through the on-screen wheel (with --headless)\n"
           "  --title             start on the title screen (stage, points, skin shop)\n"
           "  --saved             print every saved value and exit\n"
           "  --save KEY=VALUE    write one saved value (lists as [3,1]) and exit\n"
           "  --help              this text\n";
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/roadwheel";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/roadwheel";
    }
    return "roadwheel-data";
}

}  // namespace app
