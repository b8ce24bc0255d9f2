#pragma once

#include "game/action/PowerCharge.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

#include <vector>

namespace game {

// The action kit's playground: each charge level's attack volume reports through its
// ActionCollider; a target it touches is knocked back (harder at higher levels) and counted on
// the hit label.
class Playground : public engine::Component {
public:
    static constexpr const char* kTraceHitFormat = "hit {0} (hits {1})";
    static constexpr const char* kHitsFormat = "HITS {0}";
    static constexpr const char* kNoActionCollider = "Playground : attack {0} has no ActionCollider";

    static void Describe(engine::ComponentDescriptor<Playground>& d) {
        d.Field("m_powerCharge", &Playground::m_powerCharge)
            .Field("m_hitLabel", &Playground::m_hitLabel)
            .Field("m_knockBackSpeeds", &Playground::m_knockBackSpeeds);
    }

    // Targets struck since the scene started (one per target per strike).
    int HitCount() const { return m_hitCount; }

    void OnBeforeFirstFrame() override;

private:
    void OnStrike(int level, engine::Collider& other);
    void ShowHits();

    engine::Handle<PowerCharge> m_powerCharge;
    engine::Handle<engine::TextLabel> m_hitLabel;
    std::vector<float> m_knockBackSpeeds;  // metres per second, per level; the last serves higher levels
    int m_hitCount = 0;
};

}  // namespace game
