#pragma once

// Runs the real executable and reads what it printed, for tests of its command line and traces.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct RoadwheelResult {
    int exitCode = -1;
    std::string out;   // standard output
    std::string both;  // standard output and standard error, interleaved

    // The lines of standard output that start with prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix = "") const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }
};

// A fresh folder below the temporary directory; removed by the owner.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-run-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_path / name, std::ios::binary) << text;
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program of this build as a shell command, behind the emulator when the tests were cross-compiled.
inline std::string BuiltProgramCommand(const std::string& program) {
    std::string emulator = ROADWHEEL_EMULATOR;
    return (emulator.empty() ? "" : emulator + " ") + "'" + program + "'";
}

inline std::string RoadwheelCommand() { return BuiltProgramCommand(ROADWHEEL_BINARY); }

// Runs roadwheel with the arguments (already quoted as the shell needs).
inline RoadwheelResult RunRoadwheel(const std::string& arguments, const TempFolder& scratch) {
    std::filesystem::path out = scratch.Path() / "stdout.txt";
    std::filesystem::path err = scratch.Path() / "stderr.txt";
    std::string command = RoadwheelCommand() + " " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    RoadwheelResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(out);
    result.both = result.out + ReadFile(err);
    return result;
}

// Runs a shell command; returns its exit code (-1 when it did not exit) and fills output with
// standard output and standard error as they came.
inline int RunCommand(const std::string& command, std::string& output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    std::ostringstream text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text << buffer;
    output = text.str();
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunRoadwheel(const std::string& arguments, std::string& output) {
    return RunCommand(RoadwheelCommand() + " " + arguments, output);
}

}  // namespace testing_support
