/*
 * Writes the input each frame applies as replay script lines. The input calls Record through its
 * observer once the frame's events are applied, and End adds the closing line. The destructor only
 * detaches the observer, so End has to be called for the script to get its end line.
 */
#include "engine/input/ReplayRecorder.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/input/ReplayScript.h"
#include "engine/ui/ReferenceSpace.h"

namespace engine {

namespace {

ReplayAction ActionAt(double unscaledTimeSeconds, ReplayActionKind kind) {
    ReplayAction action;
    action.timeSeconds = unscaledTimeSeconds;
    action.kind = kind;
    return action;
}

ReplayActionKind KindOf(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Down:
            return ReplayActionKind::Down;
        case PointerPhase::Move:
            return ReplayActionKind::Move;
        case PointerPhase::Up:
            return ReplayActionKind::Up;
    }
    return ReplayActionKind::Move;
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, const std::filesystem::path& file)
    : m_engine(engine), m_file(file), m_out(file, std::ios::trunc) {
    if (!m_out) throw std::runtime_error(file.string() + ": cannot write the recording");
    m_out << kHeader << '\n';
    m_engine.GetInput().SetFrameObserver([this](const Input& input, double time) { Record(input, time); });
}

ReplayRecorder::~ReplayRecorder() { m_engine.GetInput().SetFrameObserver({}); }

void ReplayRecorder::Record(const Input& input, double unscaledTimeSeconds) {
    // After End nothing more is written, so the end line stays last. Quiet frames add no lines.
    if (m_ended || (input.PointerEvents().empty() && input.KeyEvents().empty())) return;
    ReferenceSpace space(m_engine.ScreenSizePixels());
    for (const PointerEvent& event : input.PointerEvents()) {
        ReplayAction action = ActionAt(unscaledTimeSeconds, KindOf(event.phase));
        // The empty object name marks an absolute point, which the player converts straight back
        // to screen pixels.
        action.point = ReplayPoint{{}, space.FromScreenPixels(event.positionPixels)};
        m_out << ReplayScript::FormatLine(action) << '\n';
    }
    // Keys follow the frame's pointer events under the same time, so the order between the two
    // kinds is not kept.
    for (Key key : input.KeyEvents()) {
        ReplayAction action = ActionAt(unscaledTimeSeconds, ReplayActionKind::Key);
        action.key = key;
        m_out << ReplayScript::FormatLine(action) << '\n';
    }
    m_out.flush();
}

void ReplayRecorder::End(double unscaledTimeSeconds) {
    if (m_ended) return;
    m_ended = true;
    m_out << ReplayScript::FormatLine(ActionAt(unscaledTimeSeconds, ReplayActionKind::End)) << '\n';
    m_out.flush();
    // A stream's error state sticks, so this one check also catches a write that failed in an
    // earlier frame.
    if (!m_out) Log::Error(m_file.string() + ": the recording could not be written in full");
}

}  // namespace engine
