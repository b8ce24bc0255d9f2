// Scrolling a recycling list of 1,000 and of 100,000 entries, headless at 540 × 960: the cost
// of a frame must not grow with the entries, and the scrolling itself must not allocate. This
// program replaces the global operator new with a counting one to show the second.
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "game/GameTypes.h"
#include "game/widgets/RecyclingScrollContent.h"
#include "tests/support/TestAssets.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

}  // namespace

// free() matches the malloc() below; the compiler cannot see that through operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// An entry with a short label text (kept within the string's inline buffer). Both lists show
// the same texts (the number modulo 1000), so their rows draw the same glyphs.
struct NumberEntry : game::IListItemData {
    explicit NumberEntry(int n) : text(std::to_string(n % 1000)) {}
    std::string text;
};

class NumberRow : public game::ListItemBase {
public:
    static void Describe(engine::ComponentDescriptor<NumberRow>& d) { d.Field("_text", &NumberRow::_text); }
    void UpdateItem(const std::shared_ptr<game::IListItemData>& data) override {
        auto* entry = static_cast<NumberEntry*>(data.get());
        if (engine::TextLabel* text = _text.Get()) text->SetText(entry->text);
    }

private:
    engine::Handle<engine::TextLabel> _text;
};

const char* kRowTemplate = R"({"name": "Row", "components": [
  {"type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [500, 100]},
  {"type": "Image"}, {"type": "NumberRow", "_text": "Text"}],
  "children": [{"name": "Text", "components": [{"type": "LayoutRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
    "sizeDelta": [0, 0]}, {"type": "TextLabel", "fontSize": 28}]}]})";

const char* kListTemplate = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "View", "components": [
    {"type": "LayoutRect", "sizeDelta": [500, 800]}, {"type": "Image"},
    {"type": "ScrollView", "content": "View/Content", "inertia": false},
    {"type": "RecyclingScrollContent", "_contentRoot": "View/Content", "_padding": {"Top": 20, "Bottom": 20},
     "_spacing": 10, "_generateCount": 10, "_itemObject": "Bench/Row", "_itemSize": [500, 100]}],
   "children": [{"name": "Content", "components": [
     {"type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}]}]}]})";

// The scroll speed: a third of a row a frame, so the pool moves every few frames.
constexpr float kStepUnits = 37.0f;

struct ScrollWorld {
    explicit ScrollWorld(int entries) {
        engine::Log::SetPrintToStandardError(false);
        assets.Write("Resources/Bench/Row.json", kRowTemplate);
        engine::EngineOptions options;
        options.assetsRoot = assets.Root();
        options.platform = std::make_unique<engine::HeadlessPlatform>(glm::ivec2(540, 960));
        e = std::make_unique<engine::Engine>(std::move(options));
        game::RegisterGameTypes(*e);
        e->Registry().Register<NumberRow>("NumberRow");
        engine::ObjectTemplate list(engine::ContentLoader::Parse(kListTemplate, "list"), "list");
        engine::SceneObject* view = e->Instantiate(list)->Find("View");
        scrollView = view->GetComponent<engine::ScrollView>();
        content = view->GetComponent<game::RecyclingScrollContent>();
        for (int i = 0; i < entries; ++i) content->AddItemData(std::make_shared<NumberEntry>(i));
        for (int i = 0; i < 3; ++i) e->RunFrame();  // layout, font bake
    }
    // One frame's scroll as a drag makes it, turning back at either end.
    void ScrollStep() {
        float before = scrollView->VerticalNormalizedPosition();
        scrollView->ScrollBy({0.0f, direction * kStepUnits});
        if (scrollView->VerticalNormalizedPosition() == before) direction = -direction;
    }

    testing_support::TempAssets assets{"[]"};
    std::unique_ptr<engine::Engine> e;
    engine::ScrollView* scrollView = nullptr;
    game::RecyclingScrollContent* content = nullptr;
    float direction = 1.0f;
};

// Whole frames (input, updates, UI layout and draw list) while the list scrolls.
void BM_ScrollListFrame(benchmark::State& state) {
    ScrollWorld world(static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i) {  // warm: every pooled row has been reused
        world.ScrollStep();
        world.e->RunFrame();
    }
    std::uint64_t allocations = g_allocations.load();
    int firstBefore = world.content->FirstItemIndex();
    for (auto _ : state) {
        world.ScrollStep();
        world.e->RunFrame();
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - allocations) / frames;
    state.counters["rowsMoved"] = std::abs(world.content->FirstItemIndex() - firstBefore);
}
BENCHMARK(BM_ScrollListFrame)->Arg(1000)->Arg(100000);

// The same frames with the list standing still: what the engine's frame costs and allocates
// without any scrolling.
void BM_StillListFrame(benchmark::State& state) {
    ScrollWorld world(static_cast<int>(state.range(0)));
    std::uint64_t allocations = g_allocations.load();
    for (auto _ : state) world.e->RunFrame();
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StillListFrame)->Arg(1000)->Arg(100000);

// The list's own work only: the drag's scroll and the pool check (moves, row updates, sibling
// order), without the engine's frame around it.
void BM_ScrollListPoolCheck(benchmark::State& state) {
    ScrollWorld world(static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i) {
        world.ScrollStep();
        world.content->OnFrame();
    }
    std::uint64_t allocations = g_allocations.load();
    for (auto _ : state) {
        world.ScrollStep();
        world.content->OnFrame();
    }
    state.counters["allocs/step"] =
        static_cast<double>(g_allocations.load() - allocations) / static_cast<double>(state.iterations());
    state.counters["first"] = world.content->FirstItemIndex();
}
BENCHMARK(BM_ScrollListPoolCheck)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
