#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/input/ReplayScript.h"

namespace engine {

class Engine;
class SceneObject;

// Plays a replay script into the engine's input: it is the input's frame source, so each action
// is queued in the first frame whose unscaled time reaches the action's time, as if the platform
// had delivered it. A tap is a press in that frame and a release at the same place in the next
// (queued before the next frame's own actions). Named points are found at their time over the
// loaded scenes; a name found nowhere, or only on inactive objects or objects without a layout
// rectangle, logs a warning naming the line and the action is skipped. `end` asks the
// application to quit in order. While it lives it owns the input's frame source.
class ReplayPlayer {
public:
    static constexpr const char* kNotLoadedFormat =
        "replay {0}: no object named '{1}' is loaded; the action is skipped";
    static constexpr const char* kInactiveFormat = "replay {0}: '{1}' is inactive; the action is skipped";
    static constexpr const char* kNoRectFormat = "replay {0}: '{1}' has no layout rectangle; the action is skipped";

    ReplayPlayer(Engine& engine, ReplayScript script);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Every action has been played.
    bool Finished() const { return m_next >= m_script.Actions().size() && m_pendingTapUps.empty(); }

private:
    void PlayDue(Input& input, double unscaledTimeSeconds);
    void Play(const ReplayAction& action, Input& input);
    // The action's point in screen pixels, or nothing (with the warning) when it cannot be touched.
    std::optional<glm::vec2> ScreenPoint(const ReplayAction& action) const;
    SceneObject* FindNamed(const std::string& name, bool activeOnly) const;

    Engine& m_engine;
    ReplayScript m_script;
    std::size_t m_next = 0;
    std::vector<glm::vec2> m_pendingTapUps;  // screen pixels, released at the next frame
    std::optional<glm::vec2> m_fingerPixels;  // where this player last put the finger
};

}  // namespace engine
