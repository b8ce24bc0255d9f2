/*
 * Keeps a renderer in the render system's list between activation and deactivation, with the
 * destructor as a fallback.
 */
#include "engine/render/Renderer.h"

#include "engine/engine/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::~Renderer() {
    if (!registeredWithRenderSystem) return;
    // The engine may already be gone when a renderer is freed.
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (auto* system = engine->System<RenderSystem>()) system->RemoveRenderer(*this);
    }
}

void Renderer::OnActivate() {
    if (auto* system = Engine::Current().System<RenderSystem>()) system->AddRenderer(*this);
}

void Renderer::OnDeactivate() {
    if (auto* system = Engine::Current().System<RenderSystem>()) system->RemoveRenderer(*this);
}

}  // namespace engine
