/*
 * Checks that a texture and the holder of its GPU copy stay in step whichever of them goes first.
 * The link is the texture's gpuOwner pointer: a dying texture reports to that owner, and an owner
 * that goes away clears it. One test uses a recording owner without any GL, the other counts the
 * live copies of the real GL backend in a window.
 */
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "support/WindowRun.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

class RecordingOwner : public engine::TextureGpuOwner {
public:
    void ReleaseTexture(const engine::Texture& texture) override {
        // The address is kept for comparison only; the texture is on its way out and must not be
        // read through it later.
        released.push_back(&texture);
        texture.gpuOwner = nullptr;
    }
    std::vector<const engine::Texture*> released;
};

// 2 by 2 pixels of four bytes each, hence the 16.
std::shared_ptr<engine::Texture> SmallTexture() {
    return std::make_shared<engine::Texture>(2, 2, std::vector<std::uint8_t>(16, 255));
}

TEST(TextureRelease, AFreedTextureTellsTheHolderOfItsCopy) {
    RecordingOwner owner;
    auto held = SmallTexture();
    auto unheld = SmallTexture();
    held->gpuOwner = &owner;
    // Saved now because held.get() is null after the reset.
    const engine::Texture* heldAddress = held.get();
    unheld.reset();
    EXPECT_TRUE(owner.released.empty());
    held.reset();
    EXPECT_EQ(owner.released, (std::vector<const engine::Texture*>{heldAddress}));
}

// In a window of its own virtual X server: the backend's GL copies follow the textures' lives.
TEST(TextureRelease, TheGlBackendDeletesTheCopyOfAFreedTexture) {
    if (!testing_support::CanRunWindowed()) GTEST_SKIP() << "no xvfb-run; no window test";
    // The string repeats this test's suite and name, so a rename has to change both.
    if (!testing_support::RunsHere("TextureRelease.TheGlBackendDeletesTheCopyOfAFreedTexture")) return;
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("roadwheel-texture-release-" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources");
    std::ofstream(root / "ProjectSettings.json") << R"({"scenes": []})";
    // Declared outside the block so that it outlives the engine and its backend.
    auto kept = SmallTexture();
    {
        std::unique_ptr<engine::Engine> windowed = testing_support::WindowedEngine(root);
        engine::Engine& e = *windowed;
        auto* backend = dynamic_cast<engine::GlRenderBackend*>(&e.System<engine::RenderSystem>()->Backend());
        ASSERT_NE(backend, nullptr);
        e.CreateObject("Eye")->AddComponent<engine::Camera>();
        auto freed = SmallTexture();
        for (const auto& texture : {kept, freed}) {
            engine::SceneObject* box = e.CreateObject("Box");
            box->Node().SetPosition({0, 0, 5});
            box->AddComponent<engine::MeshRenderer>()->SetTexture(texture);
        }
        e.RunFrame();
        EXPECT_EQ(backend->LiveTextureCount(), 2u);
        EXPECT_EQ(freed->gpuOwner, kept->gpuOwner);
        ASSERT_NE(kept->gpuOwner, nullptr);

        e.Scenes().FindByName("Box")->Destroy();  // the first box, with the kept texture
        // Destroying the box drops only the renderer's reference, so the copy must stay.
        e.RunFrame();
        EXPECT_EQ(backend->LiveTextureCount(), 2u);  // the test still holds it
        // Once the renderers let go, the local pointer is the last owner of freed, and its reset
        // destroys the texture. The count falls to 1 with no frame run in between.
        for (engine::MeshRenderer* renderer : e.Scenes().FindAll<engine::MeshRenderer>()) {
            renderer->SetTexture(nullptr);
        }
        freed.reset();
        EXPECT_EQ(backend->LiveTextureCount(), 1u);
    }
    // The backend went first: the texture that outlived it forgot it.
    EXPECT_EQ(kept->gpuOwner, nullptr);
    fs::remove_all(root);
}

}  // namespace
