#include "engine/render/Renderer.h"

#include "engine/engine/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::OnActivate() {
    if (auto* system = Engine::Current().System<RenderSystem>()) system->AddRenderer(*this);
}

void Renderer::OnDeactivate() {
    if (auto* system = Engine::Current().System<RenderSystem>()) system->RemoveRenderer(*this);
}

}  // namespace engine
