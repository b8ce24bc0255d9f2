#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/TracePrinter.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"

namespace engine {
class Engine;
}

namespace app {

// What --trace, --replay, --record, --frame-stats and --fps-cap add to a run of the game. Made before the first frame
// (and before the first scene is asked for, so its load is traced): a replay script that is
// malformed, goes back in time or names an object no scene or template has stops the run here,
// with a ReplayScriptError naming the file and line, before anything plays.
class RunInstruments {
public:
    static constexpr const char* kNoEndFormat =
        "{0}: the script has no 'end' line, so a headless replay would never stop (add 'at TIME end', or "
        "--frames or --seconds)";

    RunInstruments(engine::Engine& engine, const CommandLine& commandLine);

    // After the last frame, before the engine shuts down: closes the recording and takes the
    // final state the trace reports.
    void EndRun();
    // After shutdown: the trace's final line, then the frame stats.
    void PrintFinal() const;

private:
    engine::Engine& m_engine;
    std::unique_ptr<TracePrinter> m_trace;
    std::unique_ptr<engine::ReplayPlayer> m_replay;
    std::unique_ptr<engine::ReplayRecorder> m_record;
    std::string m_finalLine;
    const FrameStats* m_frameStats = nullptr;  // the engine owns it
};

}  // namespace app
