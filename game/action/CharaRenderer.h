#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace game {

// Tells whether the renderer on its object was drawn in the current frame: set by any camera
// about to draw it, cleared by this component's own frame update. So a reader updating after
// this component in the same frame sees false until the frame's draw.
class CharaRenderer : public engine::Component {
public:
    bool IsRendered() const { return m_isRendered; }

    void OnFrame() override { m_isRendered = false; }
    void OnBeforeCameraDraw(engine::Camera& /*camera*/) override { m_isRendered = true; }

private:
    bool m_isRendered = false;
};

}  // namespace game
