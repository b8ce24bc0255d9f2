/*
 * Feeds a replay script into the input, frame by frame. The input calls PlayDue as each frame
 * begins; it releases earlier taps, then hands every due action to Play, which queues it. Points
 * are worked out only at that moment, by ScreenPoint, because a named object may have moved or
 * been unloaded since.
 */
#include "engine/input/ReplayPlayer.h"

#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ReferenceSpace.h"

namespace engine {

namespace {

// Searches depth first, parent before children, and the first match wins. A rejected object hides
// its whole subtree from the search.
SceneObject* FindIn(SceneObject& object, const std::string& name, bool activeOnly) {
    if (object.IsDestroyPending() || (activeOnly && !object.ActiveInHierarchy())) return nullptr;
    if (object.Name() == name) return &object;
    for (const auto& child : object.Children()) {
        if (SceneObject* found = FindIn(*child, name, activeOnly)) return found;
    }
    return nullptr;
}

}  // namespace

ReplayPlayer::ReplayPlayer(Engine& engine, ReplayScript script) : m_engine(engine), m_script(std::move(script)) {
    m_engine.GetInput().SetFrameSource([this](Input& input, double time) { PlayDue(input, time); });
}

// The installed callback captures this player, so it must go before the player does. The engine
// has to outlive the player for the same reason.
ReplayPlayer::~ReplayPlayer() { m_engine.GetInput().SetFrameSource({}); }

void ReplayPlayer::PlayDue(Input& input, double unscaledTimeSeconds) {
    for (glm::vec2 point : m_pendingTapUps) input.QueuePointerUp(point);
    m_pendingTapUps.clear();
    const auto& actions = m_script.Actions();
    // Stops at the first action not yet due, so one out of time order waits for those ahead of it.
    // With actions at 1.0, 1.02 and 2.0, a frame at 1.05 plays the first two. Skipped actions are
    // passed over for good.
    while (m_next < actions.size() && actions[m_next].timeSeconds <= unscaledTimeSeconds) {
        Play(actions[m_next++], input);
    }
}

void ReplayPlayer::Play(const ReplayAction& action, Input& input) {
    if (action.kind == ReplayActionKind::Key) return input.QueueKeyDown(action.key);
    if (action.kind == ReplayActionKind::End) return m_engine.App().Quit();
    // An up without a point lifts the finger where this script last put it.
    std::optional<glm::vec2> point =
        action.point ? ScreenPoint(action) : m_fingerPixels.value_or(input.PointerPosition());
    // Only a failed ScreenPoint gets here empty, and it has already logged why. The remembered
    // finger position stays as it was.
    if (!point) return;
    m_fingerPixels = point;
    switch (action.kind) {
        case ReplayActionKind::Tap:
            input.QueuePointerDown(*point);
            m_pendingTapUps.push_back(*point);
            break;
        case ReplayActionKind::Down:
            input.QueuePointerDown(*point);
            break;
        case ReplayActionKind::Move:
            input.QueuePointerMove(*point);
            break;
        case ReplayActionKind::Up:
            input.QueuePointerUp(*point);
            break;
        default:
            break;
    }
}

std::optional<glm::vec2> ReplayPlayer::ScreenPoint(const ReplayAction& action) const {
    const ReplayPoint& point = *action.point;
    ReferenceSpace space(m_engine.ScreenSizePixels());
    if (point.objectName.empty()) return space.ToScreenPixels(point.referencePixels);
    SceneObject* object = FindNamed(point.objectName, true);
    if (object == nullptr) {
        // The second search takes inactive objects too, only to pick the right warning.
        if (FindNamed(point.objectName, false) != nullptr) {
            Log::WarningFormat(kInactiveFormat, m_script.Where(action), point.objectName);
        } else {
            Log::WarningFormat(kNotLoadedFormat, m_script.Where(action), point.objectName);
        }
        return std::nullopt;
    }
    auto* rect = object->GetComponent<LayoutRect>();
    if (rect == nullptr) {
        Log::WarningFormat(kNoRectFormat, m_script.Where(action), point.objectName);
        return std::nullopt;
    }
    auto corners = rect->WorldCorners();
    // The middle of two opposite corners is the rectangle's centre, and the action's point is an
    // offset from it. Corners at (100, 200) and (300, 260) give (200, 230) before the offset.
    return (corners[0] + corners[2]) * 0.5f + space.OffsetToScreenPixels(point.referencePixels);
}

SceneObject* ReplayPlayer::FindNamed(const std::string& name, bool activeOnly) const {
    for (Scene* scene : m_engine.Scenes().LoadedScenes()) {
        for (const auto& root : scene->Roots()) {
            if (SceneObject* found = FindIn(*root, name, activeOnly)) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
