/*
 * Times whole engine frames around objects that do nothing, and the loading of a 2000-object
 * scene. Each benchmark writes a temporary assets folder, builds an engine on it and requests
 * scene 0, which the next RunFrame loads. The folder is declared before the engine, so it is
 * destroyed after it and the files outlast their user.
 */
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

struct Idle : engine::Component {};

// A throw-away assets folder with one scene of `count` objects, each with an idle component.
class BenchAssets {
public:
    explicit BenchAssets(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadwheel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer; it
        // also creates the folder.
        m_root = mkdtemp(pattern.data());
        std::ofstream(m_root / "ProjectSettings.json") << R"({"scenes": ["Scenes/Big"]})";
        std::filesystem::create_directories(m_root / "Scenes");
        std::filesystem::create_directories(m_root / "Resources");
        std::ofstream scene(m_root / "Scenes/Big.json");
        scene << R"({"objects": [)";
        // The comma goes before each object but the first, which keeps the JSON valid; a count of
        // 0 leaves an empty array.
        for (int i = 0; i < count; ++i) {
            scene << (i ? "," : "") << R"({"name": "Object)" << i << R"(", "position": [)" << i << R"(, 0, 0],
                "components": [{"type": "Idle"}]})";
        }
        scene << "]}";
    }
    ~BenchAssets() { std::filesystem::remove_all(m_root); }
    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

std::unique_ptr<engine::Engine> MakeEngine(const BenchAssets& assets) {
    engine::Log::SetPrintToStandardError(false);
    engine::EngineOptions options;
    options.assetsRoot = assets.Root();
    auto made = std::make_unique<engine::Engine>(std::move(options));
    // This name must equal the "type" written into Big.json, and be registered before the scene
    // loads.
    made->Registry().Register<Idle>("Idle");
    return made;
}

// A frame's cost must not grow with objects that only sit in the scene: compare the two sizes.
void BM_Frame_IdleObjects(benchmark::State& state) {
    BenchAssets assets(static_cast<int>(state.range(0)));
    auto engine = MakeEngine(assets);
    engine->Scenes().LoadAsync(0);
    // This untimed frame performs the load, so the loop below times only frames of a standing
    // scene.
    engine->RunFrame();
    for (auto _ : state) engine->RunFrame();
    state.counters["components"] = static_cast<double>(engine->ComponentCount());
}
BENCHMARK(BM_Frame_IdleObjects)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene_2000Objects(benchmark::State& state) {
    BenchAssets assets(2000);
    auto engine = MakeEngine(assets);
    for (auto _ : state) {
        auto operation = engine->Scenes().LoadAsync(0);
        engine->RunFrame();  // read, build and activate at the frame boundary
        if (!operation->IsDone() || operation->Failed()) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadScene_2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
