// Checks every scene and object template of the assets folder against the component registry.
//     content_check [ASSETS_DIR]
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "game/GameTypes.h"
#include "game/debug/ContentValidator.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Turns a command line into one pass over an assets folder and reports the result as an exit
// status. Parse yields the options or nothing, and main then builds an engine on the chosen
// folder, registers the game's types with it and hands it to the validator. Findings and errors go
// to standard error, the closing summary to standard output.
constexpr const char* kUsage =
    "usage: content_check [ASSETS_DIR]\n"
    "Builds every scene and object template of ASSETS_DIR (the project's assets by default)\n"
    "without running them and names each broken file, object, component and field.\n"
    "Exit status: 0 when all content is sound, 1 when some is broken, 2 for a bad command line.\n"
    "  -h, --help  show this text\n";

constexpr int kExitBroken = 1;
constexpr int kExitUsage = 2;

struct CommandLine {
    bool help = false;
    std::string assetsDir = ROADWHEEL_ASSETS_DIR;
};

// The command line, or nothing after the problem is written to standard error.
std::optional<CommandLine> Parse(int argc, char** argv) {
    CommandLine line;
    // Tells a folder given by the user from the default already in assetsDir, so only a second one
    // is refused.
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            // Parsing goes on after this, so "--help --bad" still ends with status 2.
            line.help = true;
        } else if (argument.starts_with("-")) {
            std::cerr << "content_check: unknown option '" << argument << "'\n" << kUsage;
            return std::nullopt;
        } else if (folderGiven) {
            std::cerr << "content_check: one assets folder at most\n" << kUsage;
            return std::nullopt;
        } else {
            line.assetsDir = argument;
            folderGiven = true;
        }
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<CommandLine> line = Parse(argc, argv);
    if (!line) return kExitUsage;
    if (line->help) {
        std::cout << kUsage;
        return 0;
    }
    if (!std::filesystem::is_directory(line->assetsDir)) {
        std::cerr << "content_check: '" << line->assetsDir << "' is not a folder\n";
        return kExitBroken;
    }
    // Keeps log lines from mixing with the findings written to the same stream.
    engine::Log::SetPrintToStandardError(false);
    engine::EngineOptions options;
    options.assetsRoot = line->assetsDir;
    try {
        engine::Engine engine(std::move(options));
        // Must precede validation, which checks content against the registered types.
        game::RegisterGameTypes(engine);
        int broken = game::ValidateContent(engine, std::cerr);
        std::cout << (broken == 0 ? "content ok" : std::to_string(broken) + " broken files") << '\n';
        // The count is reduced to 1 because POSIX keeps only the low eight bits of a status: 256
        // broken files would read as 0.
        return broken == 0 ? 0 : kExitBroken;
    } catch (const std::exception& error) {
        std::cerr << "content_check: " << error.what() << '\n';
        return kExitBroken;
    }
}
