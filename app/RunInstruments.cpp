/*
 * Sets up the optional helpers of a run and collects their results at its end. The constructor
 * makes only what the command line asks for, and the later calls test the pointers to see what
 * exists. EndRun reads the engine's clock and state, and PrintFinal prints the line it kept, so
 * EndRun has to come first.
 */
#include "app/RunInstruments.h"

#include <fmt/format.h>

#include <cstdio>

#include "engine/content/ContentObjectNames.h"
#include "engine/engine/Engine.h"
#include "game/debug/FinalState.h"

namespace app {

namespace {

engine::ReplayScript LoadCheckedScript(engine::Engine& engine, const CommandLine& commandLine) {
    engine::ReplayScript script = engine::ReplayScript::Load(commandLine.replay);
    engine::ContentObjectNames names = engine::ContentObjectNames::Collect(engine.Loader(), engine.AssetsRoot());
    script.CheckObjectNames([&](const std::string& name) { return names.Contains(name); });
    bool limited = commandLine.frames > 0 || commandLine.seconds > 0.0 || commandLine.autoplay > 0;
    // Only a headless run needs an end line or a limit: --headless with --frames 600 is accepted
    // without one.
    if (commandLine.headless && !script.HasEnd() && !limited) {
        throw engine::ReplayScriptError(fmt::format(RunInstruments::kNoEndFormat, script.FileName()));
    }
    return script;
}

}  // namespace

RunInstruments::RunInstruments(engine::Engine& engine, const CommandLine& commandLine) : m_engine(engine) {
    if (!commandLine.replay.empty()) {
        // The script is loaded and checked before the recorder below is made, so a refused script
        // throws without one.
        m_replay = std::make_unique<engine::ReplayPlayer>(engine, LoadCheckedScript(engine, commandLine));
    }
    if (!commandLine.record.empty()) m_record = std::make_unique<engine::ReplayRecorder>(engine, commandLine.record);
    if (commandLine.trace) m_trace = std::make_unique<TracePrinter>(engine);
    if (commandLine.frameStats) m_frameStats = &engine.AddSystem<FrameStats>(engine);
    // Tests whether a cap was given, not its value, so 0 is passed on too.
    if (commandLine.fpsCap) engine.App().SetForcedFrameRate(*commandLine.fpsCap);
}

void RunInstruments::EndRun() {
    if (m_record) m_record->End(m_engine.Clock().UnscaledTime());
    if (m_trace) m_finalLine = game::FinalState::Capture(m_engine).Describe();
}

void RunInstruments::PrintFinal() const {
    if (m_trace) TracePrinter::PrintFinal(m_finalLine);
    if (m_frameStats == nullptr) return;
    for (const std::string& line : m_frameStats->Describe()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace app
