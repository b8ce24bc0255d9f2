// Layout and draw-list building of a HUD-sized canvas (20 images, 20 text labels) at
// 540 × 960, headless, through the UI system: the UI's CPU share of one frame.
#include "engine/engine/Engine.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kImages = 20;
constexpr int kLabels = 20;

engine::SceneObject* MakeRect(engine::Engine& e, engine::SceneObject* parent, const std::string& name,
                              glm::vec2 size, glm::vec2 position) {
    engine::SceneObject* object = e.CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::LayoutRect>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// Images on a grid in the upper half, labels of a score-like text in the lower half.
void BuildCanvas(engine::Engine& e) {
    engine::SceneObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < kImages; ++i) {
        glm::vec2 position{-200.0f + 100.0f * static_cast<float>(i % 5), 100.0f + 80.0f * static_cast<float>(i / 5)};
        MakeRect(e, canvas, "Image" + std::to_string(i), {80, 60}, position)->AddComponent<engine::Image>();
    }
    for (int i = 0; i < kLabels; ++i) {
        glm::vec2 position{-135.0f + 270.0f * static_cast<float>(i % 2), -40.0f - 40.0f * static_cast<float>(i / 2)};
        auto* label = MakeRect(e, canvas, "Label" + std::to_string(i), {260, 36}, position)
                          ->AddComponent<engine::TextLabel>();
        label->SetText("Stage " + std::to_string(i + 1) + " 12345");
        label->SetFontSize(24.0f);
    }
}

void BM_UiLayoutAndDraw_40(benchmark::State& state) {
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine e(std::move(options));
    BuildCanvas(e);
    e.RunFrame();  // activation and the font bake happen once, before timing
    engine::UiSystem& ui = *e.System<engine::UiSystem>();
    engine::UiDrawList list;
    for (auto _ : state) {
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_UiLayoutAndDraw_40);

}  // namespace

BENCHMARK_MAIN();
