#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace game {

// Starts the attribution SDK before its first frame with the build's developer key
// (attribution.developerKey in the project settings).
class AttributionStarter : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<AttributionStarter>&) {}

    void OnBeforeFirstFrame() override;
};

}  // namespace game
