#pragma once

#include "engine/core/Handle.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace game {

class Playground;
class PlaygroundChara;
class PlaygroundTarget;
class PowerCharge;

// Plays the action kit's playground as a player would, through queued pointer events only:
// for each strike it presses mid-screen, holds the finger still until the charge has been at its
// top level for a moment, drags toward the nearest target and lets go when in reach. Call BeforeFrame
// before every frame.
class PlaygroundAutopilot {
public:
    struct StrikeResult {
        int strike = 0;      // from 1
        int level = 0;       // the level released, from 1
        int hitsAfter = 0;   // the playground's hit count a moment after the strike
        bool hit = false;    // the count rose
    };

    static constexpr double kGiveUpSeconds = 15.0;     // of game time in one strike
    static constexpr float kStrikeReachMetres = 1.6f;  // centre to centre, inside the top level's volume

    explicit PlaygroundAutopilot(int strikesToPlay) : m_strikesToPlay(strikesToPlay) {}

    void BeforeFrame(engine::Engine& engine);
    bool Finished() const { return static_cast<int>(m_results.size()) >= m_strikesToPlay || m_gaveUp; }
    bool GaveUp() const { return m_gaveUp; }
    const std::vector<StrikeResult>& Results() const { return m_results; }
    std::function<void(const StrikeResult&)> onStrikeEnd;

    // "strike 1: level 3, hit (1 hits)"
    static std::string Describe(const StrikeResult& result);

private:
    enum class Phase { Press, Charge, Approach, Settle };

    bool FindPlayground(engine::Engine& engine);
    PlaygroundTarget* NearestTarget() const;
    void Approach(engine::Engine& engine, double now);
    void Settle(double now);

    int m_strikesToPlay;
    std::vector<StrikeResult> m_results;
    bool m_gaveUp = false;
    Phase m_phase = Phase::Press;
    engine::Handle<Playground> m_playground;
    engine::Handle<PlaygroundChara> m_chara;
    engine::Handle<PowerCharge> m_charge;
    engine::Handle<engine::Camera> m_camera;
    std::vector<engine::Handle<PlaygroundTarget>> m_targets;  // found with the playground
    float m_stickRadiusPixels = 90.0f;                        // the controller's, once found
    glm::vec2 m_downPixels{0.0f};
    double m_strikeStart = 0.0;
    double m_releasedAt = 0.0;
    double m_fullSince = -1.0;  // when the charge reached its top level; -1 before
    int m_hitsBefore = 0;
    int m_releasedLevel = 0;
};

}  // namespace game
