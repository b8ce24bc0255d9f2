#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace engine {
class PositionNode;
}  // namespace engine

namespace game {

// A blob shadow under a character: after all frame updates it lies at m_forceHeight with the
// character's place on the ground and only its heading (it never tilts).
class Marukage : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<Marukage>& d) { d.Field("m_forceHeight", &Marukage::m_forceHeight); }

    float ForceHeight() const { return m_forceHeight; }
    void SetForceHeight(float height) { m_forceHeight = height; }

    void OnLateFrame() override;

private:
    void LieUnder(const engine::PositionNode& parent);

    float m_forceHeight = 0.0f;  // world height of the shadow
};

}  // namespace game
