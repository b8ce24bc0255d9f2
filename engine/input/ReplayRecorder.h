#pragma once

#include <filesystem>
#include <fstream>

namespace engine {

class Engine;
class Input;

// Writes every pointer event and key press the engine's input applies, whoever queued it (the
// window, a touch screen, the autopilot, a replay), as a replay script: one line per event with
// the unscaled time of the frame it took effect in and the point in absolute reference pixels.
// Lines are flushed frame by frame, so a session that ends badly keeps what was played. While
// it lives it owns the input's frame observer.
class ReplayRecorder {
public:
    static constexpr const char* kHeader =
        "# recorded input: at TIME (unscaled game seconds) ACTION, points in reference pixels";

    // Throws std::runtime_error naming the file when it cannot be written.
    ReplayRecorder(Engine& engine, const std::filesystem::path& file);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes the closing `end` at the run's last frame, so a replay stops where the run stopped.
    void End(double unscaledTimeSeconds);

private:
    void Record(const Input& input, double unscaledTimeSeconds);

    Engine& m_engine;
    std::filesystem::path m_file;
    std::ofstream m_out;
    bool m_ended = false;
};

}  // namespace engine
