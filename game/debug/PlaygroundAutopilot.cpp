/*
 * Drives the playground with a small state machine, advanced at most one phase per frame: press,
 * charge, approach, settle, then press again. Scene objects are held by handle and looked up again
 * when one is missing. The hit count noted at the press is compared with the count after settling
 * to judge the strike. A strike that takes too long, or has no target or camera to go by, ends the
 * whole run.
 */
#include "game/debug/PlaygroundAutopilot.h"

#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/action/Playground.h"
#include "game/action/PlaygroundChara.h"
#include "game/action/PlaygroundController.h"
#include "game/action/PlaygroundTarget.h"
#include "game/action/PowerCharge.h"

#include <fmt/format.h>

#include <limits>

namespace game {

namespace {

constexpr double kSettleSeconds = 1.0;      // watching the target fly before the next strike
constexpr double kFullChargeSeconds = 1.2;  // a look at the full charge before walking

// Drops the height, so distances and directions are measured on the ground plane.
glm::vec3 Ground(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

std::string PlaygroundAutopilot::Describe(const StrikeResult& result) {
    return fmt::format("strike {}: level {}, {} ({} hits)", result.strike, result.level, result.hit ? "hit" : "missed",
                       result.hitsAfter);
}

bool PlaygroundAutopilot::FindPlayground(engine::Engine& engine) {
    // The target list is rebuilt only along with a new search, so a target added later is not seen
    // while these four handles hold.
    if (m_playground && m_chara && m_charge && m_camera) return true;
    m_playground = engine.Scenes().FindFirst<Playground>();
    m_chara = engine.Scenes().FindFirst<PlaygroundChara>();
    m_charge = engine.Scenes().FindFirst<PowerCharge>();
    m_camera = engine::Camera::Main();
    m_targets.clear();
    for (PlaygroundTarget* target : engine.Scenes().FindAll<PlaygroundTarget>()) m_targets.emplace_back(target);
    if (!m_chara) return false;
    if (auto* controller = m_chara->Owner().GetComponent<PlaygroundController>()) {
        m_stickRadiusPixels = controller->StickRadiusPixels();
    }
    return m_playground && m_charge && m_camera;
}

// Targets that have gone are skipped, and null means none is left. On equal distances the earlier
// one in the list wins.
PlaygroundTarget* PlaygroundAutopilot::NearestTarget() const {
    PlaygroundTarget* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    glm::vec3 from = Ground(m_chara->Node().Position());
    for (const engine::Handle<PlaygroundTarget>& handle : m_targets) {
        PlaygroundTarget* target = handle.Get();
        if (target == nullptr) continue;
        float distance = glm::length(Ground(target->Node().Position()) - from);
        if (distance < best) {
            best = distance;
            nearest = target;
        }
    }
    return nearest;
}

void PlaygroundAutopilot::BeforeFrame(engine::Engine& engine) {
    // The give-up check below is not reached while the playground is missing, so waiting for it
    // does not count against a strike.
    if (Finished() || !FindPlayground(engine)) return;
    double now = engine.Clock().Time();
    engine::Input& input = engine.GetInput();
    switch (m_phase) {
    case Phase::Press:
        m_downPixels = glm::vec2(engine.ScreenSizePixels()) * 0.5f;
        m_hitsBefore = m_playground->HitCount();
        m_strikeStart = now;
        input.QueuePointerDown(m_downPixels);
        m_phase = Phase::Charge;
        break;
    case Phase::Charge:
        // The finger stays still: no walking while the charge climbs, nor for a moment at the top.
        if (!m_charge->IsCharge() || m_charge->Level() + 1 < static_cast<int>(m_charge->ChargeLevels().size())) {
            // Levels count from 0, so with three levels the top is 2. Falling below it, or losing
            // the charge, restarts the wait.
            m_fullSince = -1.0;
        } else if (m_fullSince < 0.0) {
            m_fullSince = now;
        } else if (now - m_fullSince >= kFullChargeSeconds) {
            m_phase = Phase::Approach;
        }
        break;
    case Phase::Approach:
        Approach(engine, now);
        break;
    case Phase::Settle:
        Settle(now);
        break;
    }
    // Settling is exempt, since the strike has already been released and ends by itself. A strike
    // begun at 10 s is given up once the clock passes 25 s.
    if (!Finished() && m_phase != Phase::Settle && now - m_strikeStart > kGiveUpSeconds) m_gaveUp = true;
}

void PlaygroundAutopilot::Approach(engine::Engine& engine, double now) {
    engine::Input& input = engine.GetInput();
    PlaygroundTarget* target = NearestTarget();
    engine::Camera* camera = m_camera.Get();
    if (target == nullptr || camera == nullptr) {
        m_gaveUp = true;
        return;
    }
    glm::vec3 toTarget = Ground(target->Node().Position() - m_chara->Node().Position());
    if (glm::length(toTarget) <= kStrikeReachMetres) {
        // Read before the release is queued, and raised by one because results count levels from
        // 1.
        m_releasedLevel = m_charge->Level() + 1;
        input.QueuePointerUp(input.PointerPosition());
        m_releasedAt = now;
        m_phase = Phase::Settle;
        return;
    }
    // The target is farther away than the strike reach here, so the vector being normalised is
    // never zero.
    glm::vec2 stick = PlaygroundChara::WorldToStick(glm::normalize(toTarget), camera->Node());
    // Measured from the press point, so the drag is always one full stick radius long. With a
    // radius of 90 and a press at (540, 960), a stick of (1, 0) moves the finger to (630, 960).
    input.QueuePointerMove(m_downPixels + glm::normalize(stick) * m_stickRadiusPixels);
}

void PlaygroundAutopilot::Settle(double now) {
    if (now - m_releasedAt < kSettleSeconds) return;
    StrikeResult result;
    result.strike = static_cast<int>(m_results.size()) + 1;
    result.level = m_releasedLevel;
    result.hitsAfter = m_playground->HitCount();
    result.hit = result.hitsAfter > m_hitsBefore;
    // Stored before the callback runs, so Results and Finished already count this strike there.
    m_results.push_back(result);
    if (onStrikeEnd) {
        // A copy is called, so the callback may replace or clear onStrikeEnd while it runs.
        auto callback = onStrikeEnd;
        callback(result);
    }
    m_phase = Phase::Press;
}

}  // namespace game
