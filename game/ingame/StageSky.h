#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace game {

// A stage's own sky colours: the shared sky of the in-game scene takes them when the stage
// starts, so each group of stages looks its own.
class StageSky : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<StageSky>& d) {
        d.Field("topColor", &StageSky::m_topColor)
            .Field("horizonColor", &StageSky::m_horizonColor)
            .Field("bottomColor", &StageSky::m_bottomColor);
    }

    const glm::vec4& TopColor() const { return m_topColor; }
    const glm::vec4& HorizonColor() const { return m_horizonColor; }
    const glm::vec4& BottomColor() const { return m_bottomColor; }

    void OnBeforeFirstFrame() override;

private:
    glm::vec4 m_topColor{0.18f, 0.44f, 0.82f, 1.0f};
    glm::vec4 m_horizonColor{0.75f, 0.89f, 1.0f, 1.0f};
    glm::vec4 m_bottomColor{0.11f, 0.31f, 0.48f, 1.0f};
};

}  // namespace game
