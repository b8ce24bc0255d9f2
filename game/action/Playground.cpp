/*
 * Connects attack volumes to targets. Before the first frame each charge level's collider gets a
 * callback carrying its level index, so the callback knows how strong the strike is. A touch then
 * runs OnStrike, which pushes the target, raises the count and refreshes the label.
 */
#include "game/action/Playground.h"

#include "game/action/ActionCollider.h"
#include "game/action/PlaygroundTarget.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void Playground::OnBeforeFirstFrame() {
    ShowHits();
    PowerCharge* charge = m_powerCharge.Get();
    if (charge == nullptr) return;
    // The callbacks hold a handle rather than this, so one that fires after the playground is gone
    // does nothing.
    engine::Handle<Playground> self(this);
    const auto& levels = charge->ChargeLevels();
    for (std::size_t level = 0; level < levels.size(); ++level) {
        engine::SceneObject* attack = levels[level].m_attackCollider.Get();
        if (attack == nullptr) continue;
        auto* action = attack->GetComponent<ActionCollider>();
        if (action == nullptr) {
            engine::Log::ErrorFormat(kNoActionCollider, attack->Path());
            continue;
        }
        int index = static_cast<int>(level);
        action->SetEnterAction([self, index](engine::Collider& other) {
            if (Playground* playground = self.Get()) playground->OnStrike(index, other);
        });
    }
}

void Playground::OnStrike(int level, engine::Collider& other) {
    auto* target = other.Owner().GetComponent<PlaygroundTarget>();
    PowerCharge* charge = m_powerCharge.Get();
    // The empty check must come before size() - 1, which would wrap around on an empty list.
    if (target == nullptr || charge == nullptr || m_knockBackSpeeds.empty()) return;
    // With three speeds, level 1 uses index 1 and level 4 uses index 2.
    std::size_t speedIndex = std::min(static_cast<std::size_t>(level), m_knockBackSpeeds.size() - 1);
    target->KnockBack(charge->Node().Position(), m_knockBackSpeeds[speedIndex]);
    ++m_hitCount;
    engine::Trace::WriteFormat(kTraceHitFormat, target->Owner().Name(), m_hitCount);
    ShowHits();
}

void Playground::ShowHits() {
    if (engine::TextLabel* label = m_hitLabel.Get()) label->SetText(fmt::format(kHitsFormat, m_hitCount));
}

}  // namespace game
