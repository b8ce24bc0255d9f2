#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace game {

// Paints the car's body in the colour of the selected skin, so the player drives the skin
// chosen on the title screen. m_skinColors[i] is the body colour of skin id i + 1 (the skin
// sprites are drawn from the same list); an id outside the list keeps the template's colour.
class CarSkin : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<CarSkin>& d) {
        d.Field("m_bodyRenderer", &CarSkin::m_bodyRenderer).Field("m_skinColors", &CarSkin::m_skinColors);
    }

    void OnCreate() override;

private:
    engine::Handle<engine::MeshRenderer> m_bodyRenderer;
    std::vector<glm::vec4> m_skinColors;
};

}  // namespace game
