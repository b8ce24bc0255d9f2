#pragma once

#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/TestAssets.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rendertest {

namespace fs = std::filesystem;

// A headless engine over a temporary assets folder with an empty scene list, and helpers to
// place a camera and write resource files. By default its render system prepares every frame
// in full (culling and batching as if drawing) so tests can look at what would be drawn;
// HeadlessDefault keeps the engine's own headless behaviour (only listeners are culled).
class RenderTestEngine {
public:
    enum class Frames { PreparedInFull, HeadlessDefault };

    explicit RenderTestEngine(Frames frames = Frames::PreparedInFull)
        : m_engine(testing_support::MakeEngine(m_assets.Root())) {
        Render().SetPrepareHeadlessFrames(frames == Frames::PreparedInFull);
    }
    engine::Engine& Engine() { return *m_engine; }
    engine::RenderSystem& Render() { return *m_engine->System<engine::RenderSystem>(); }
    const fs::path& Root() const { return m_assets.Root(); }

    // A perspective camera at position looking along +Z (tagged as the main camera).
    engine::Camera* AddCamera(const std::string& name, glm::vec3 position = {0, 0, 0}, float depth = 0.0f) {
        engine::SceneObject* object = m_engine->CreateObject(name);
        object->SetTag("MainCamera");
        object->Node().SetPosition(position);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->SetDepth(depth);
        return camera;
    }

private:
    testing_support::TempAssets m_assets{"[]"};
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace rendertest
