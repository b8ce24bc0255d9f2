// One rendered frame of a stage-like scene (300 boxes, ground, sky, 40 UI quads) at 540 × 960:
// frames per second through the real window under Mesa, and the CPU time of the renderer's
// own work (culling, hooks, batching) apart from the GL driver's.
#include "engine/engine/Engine.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Sky.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kBoxes = 300;
constexpr int kMovingBoxes = 20;
constexpr int kUiQuads = 40;
constexpr const char* kUnderXvfb = "ROADWHEEL_BENCH_UNDER_XVFB";

fs::path MakeAssetsRoot() {
    fs::path root = fs::temp_directory_path() / ("roadwheel-render-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources");
    std::ofstream(root / "ProjectSettings.json") << R"({"scenes": []})";
    return root;
}

// A road of boxes (walls, obstacles) along +Z, mostly static, some moving.
void BuildStage(engine::Engine& e) {
    engine::SceneObject* camera = e.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->Node().SetPosition({0, 6, -12});
    camera->Node().SetLocalEulerDegrees({18, 0, 0});
    camera->AddComponent<engine::Camera>();
    engine::SceneObject* sky = e.CreateObject("Sky");
    sky->Node().SetLocalScale(glm::vec3(900.0f));
    sky->AddComponent<engine::Sky>();
    e.CreateObject("Sun")->AddComponent<engine::DirectionalLight>()->Node().SetLocalEulerDegrees({50, -30, 0});
    auto* lighting = e.CreateObject("Lighting")->AddComponent<engine::SceneLighting>();
    lighting->SetFogEnabled(true);
    lighting->SetFogRange(60.0f, 250.0f);
    engine::SceneObject* ground = e.CreateObject("Ground");
    ground->Node().SetLocalScale({4, 1, 30});
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    groundRenderer->SetMesh(engine::PrimitiveMesh::Plane);
    groundRenderer->SetStatic(true);
    for (int i = 0; i < kBoxes; ++i) {
        engine::SceneObject* box = e.CreateObject("Box" + std::to_string(i));
        float side = (i % 2 == 0) ? -8.0f : 8.0f;
        box->Node().SetPosition({side + static_cast<float>(i % 5) - 2.0f, 0.5f, static_cast<float>(i)});
        auto* renderer = box->AddComponent<engine::MeshRenderer>();
        renderer->SetColor({0.3f + 0.002f * static_cast<float>(i), 0.4f, 0.8f, 1.0f});
        renderer->SetStatic(i >= kMovingBoxes);
    }
}

std::vector<std::shared_ptr<engine::Texture>> MakeUiTextures() {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (int i = 0; i < 2; ++i) {
        textures.push_back(std::make_shared<engine::Texture>(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 200)));
    }
    return textures;
}

// Images and labels of a HUD: runs of four quads alternating between two textures.
void FillUi(engine::Engine& e, const std::vector<std::shared_ptr<engine::Texture>>& textures) {
    for (int i = 0; i < kUiQuads; ++i) {
        engine::UiQuad quad;
        glm::vec2 origin{20.0f + static_cast<float>(i % 8) * 64.0f, 40.0f + static_cast<float>(i / 8) * 90.0f};
        quad.corners[0] = origin;
        quad.corners[1] = origin + glm::vec2(56, 0);
        quad.corners[2] = origin + glm::vec2(56, 56);
        quad.corners[3] = origin + glm::vec2(0, 56);
        quad.uvs[0] = {0, 0};
        quad.uvs[1] = {1, 0};
        quad.uvs[2] = {1, 1};
        quad.uvs[3] = {0, 1};
        quad.color = {1, 1, 1, 0.8f};
        quad.texture = textures[static_cast<std::size_t>((i / 4) % 2)].get();
        e.UiDraw().quads.push_back(quad);
    }
}

void RunStageFrames(benchmark::State& state, std::unique_ptr<engine::Platform> platform) {
    fs::path root = MakeAssetsRoot();
    {
        engine::EngineOptions options;
        options.assetsRoot = root;
        options.platform = std::move(platform);
        engine::Engine e(std::move(options));
        e.App().SetTargetFrameRate(0);  // as fast as the renderer goes
        BuildStage(e);
        auto textures = MakeUiTextures();
        auto& render = *e.System<engine::RenderSystem>();
        // Without drawing, culling and batching still run, so the frame measures them.
        render.SetPrepareHeadlessFrames(true);
        for (int warm = 0; warm < 5; ++warm) {
            FillUi(e, textures);
            e.RunFrame();
        }
        double ownSeconds = 0.0;
        for (auto _ : state) {
            FillUi(e, textures);
            e.RunFrame();
            ownSeconds += render.Stats().ownCpuSeconds;
        }
        auto frames = static_cast<double>(state.iterations());
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["own_cpu_us"] = ownSeconds / frames * 1e6;
        state.counters["draw_calls"] = render.Stats().drawCalls;
        state.counters["visible"] = render.Stats().renderersVisible;
    }
    fs::remove_all(root);
}

void BM_RenderedFrameInWindow(benchmark::State& state) {
    std::unique_ptr<engine::Platform> platform;
    try {
        platform = std::make_unique<engine::SdlPlatform>(engine::SdlPlatformOptions{});
        platform->OpenWindow();
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("no window can be opened: ") + error.what()).c_str());
        for (auto _ : state) {
        }
        return;
    }
    RunStageFrames(state, std::move(platform));
}
BENCHMARK(BM_RenderedFrameInWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same frame with the headless backend: the engine's and renderer's CPU work alone
// (culling and batching included).
void BM_FrameWithoutDrawing(benchmark::State& state) {
    RunStageFrames(state, std::make_unique<engine::HeadlessPlatform>());
}
BENCHMARK(BM_FrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

// The renderer's own CPU per frame and what its last frame considered, drew and saw.
void ReportRenderCounters(benchmark::State& state, const engine::RenderSystem& render, double ownSeconds) {
    state.counters["render_own_us"] = ownSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["considered"] = render.Stats().renderersConsidered;
    state.counters["visible"] = render.Stats().renderersVisible;
    state.counters["draw_calls"] = render.Stats().drawCalls;
}

// The perspective main camera that the stage-like frames move along with their car.
engine::SceneObject* AddFollowingCamera(engine::Engine& e) {
    engine::SceneObject* camera = e.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->Node().SetPosition({0, 6, -12});
    camera->Node().SetLocalEulerDegrees({18, 0, 0});
    camera->AddComponent<engine::Camera>();
    return camera;
}

// A headless frame of a stage-like scene as the autopilot runs it: 300 static boxes, one box
// moving every frame and a perspective main camera following it. The whole engine frame, the
// renderer culling and batching as if it drew.
void BM_HeadlessStageFrame(benchmark::State& state) {
    fs::path root = MakeAssetsRoot();
    {
        engine::EngineOptions options;
        options.assetsRoot = root;
        engine::Engine e(std::move(options));
        engine::SceneObject* camera = AddFollowingCamera(e);
        for (int i = 0; i < kBoxes; ++i) {
            engine::SceneObject* box = e.CreateObject("Box" + std::to_string(i));
            float side = (i % 2 == 0) ? -8.0f : 8.0f;
            box->Node().SetPosition({side + static_cast<float>(i % 5) - 2.0f, 0.5f, static_cast<float>(i)});
            box->AddComponent<engine::MeshRenderer>()->SetStatic(true);
        }
        engine::SceneObject* mover = e.CreateObject("Car");
        mover->AddComponent<engine::MeshRenderer>();
        auto& render = *e.System<engine::RenderSystem>();
        render.SetPrepareHeadlessFrames(true);
        for (int warm = 0; warm < 5; ++warm) e.RunFrame();
        float z = 0.0f;
        double ownSeconds = 0.0;
        for (auto _ : state) {
            z = std::fmod(z + 0.25f, static_cast<float>(kBoxes));  // back to the start past the last box
            mover->Node().SetPosition({0, 0.5f, z});
            camera->Node().SetPosition({0, 6, z - 12});
            e.RunFrame();
            ownSeconds += render.Stats().ownCpuSeconds;
        }
        ReportRenderCounters(state, render, ownSeconds);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_HeadlessStageFrame)->Unit(benchmark::kMicrosecond);

// A still frame with N static boxes spread over a stage (in view and out of it, over many
// ground cells) and one moving box: what the frame costs should not grow with N. The second
// argument 1 prepares the frame in full as if drawing, 0 runs the engine's own headless path.
void BM_StaticObjectsFrame(benchmark::State& state) {
    const auto statics = static_cast<int>(state.range(0));
    fs::path root = MakeAssetsRoot();
    {
        engine::EngineOptions options;
        options.assetsRoot = root;
        engine::Engine e(std::move(options));
        AddFollowingCamera(e);
        for (int i = 0; i < statics; ++i) {
            engine::SceneObject* box = e.CreateObject("Static" + std::to_string(i));
            box->Node().SetPosition(
                {static_cast<float>(i % 20) * 6.0f - 60.0f, 0.5f, static_cast<float>(i / 20) * 6.0f});
            box->AddComponent<engine::MeshRenderer>()->SetStatic(true);
        }
        engine::SceneObject* mover = e.CreateObject("Car");
        mover->AddComponent<engine::MeshRenderer>();
        auto& render = *e.System<engine::RenderSystem>();
        render.SetPrepareHeadlessFrames(state.range(1) != 0);
        for (int warm = 0; warm < 5; ++warm) e.RunFrame();
        float z = 0.0f;
        double ownSeconds = 0.0;
        for (auto _ : state) {
            z = std::fmod(z + 0.25f, 40.0f);
            mover->Node().SetPosition({0, 0.5f, z});
            e.RunFrame();
            ownSeconds += render.Stats().ownCpuSeconds;
        }
        ReportRenderCounters(state, render, ownSeconds);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_StaticObjectsFrame)
    ->ArgNames({"statics", "prepared"})
    ->Args({10, 1})
    ->Args({1000, 1})
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMicrosecond);

// Without a display, run again under a virtual X server when one can be started.
bool ReexecUnderXvfb(int argc, char** argv) {
    if (std::getenv("DISPLAY") != nullptr || std::getenv(kUnderXvfb) != nullptr) return false;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "RenderBench: no DISPLAY and no xvfb-run; the windowed benchmark will be skipped\n");
        return false;
    }
    setenv(kUnderXvfb, "1", 1);
    std::vector<char*> arguments{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 540x960x24")};
    for (int i = 0; i < argc; ++i) arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    execvp("xvfb-run", arguments.data());
    return false;  // exec failed: carry on here
}

}  // namespace

int main(int argc, char** argv) {
    ReexecUnderXvfb(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
