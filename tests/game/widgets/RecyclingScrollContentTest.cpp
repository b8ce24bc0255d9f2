#include "engine/content/ObjectTemplate.h"
#include "engine/engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "game/GameTypes.h"
#include "game/widgets/RecyclingScrollContent.h"
#include "support/TestAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An entry with a number, and a row that shows it.
struct NumberEntry : game::IListItemData {
    explicit NumberEntry(int n) : number(n) {}
    int number;
};

class NumberRow : public game::ListItemBase {
public:
    void UpdateItem(const std::shared_ptr<game::IListItemData>& data) override {
        auto* entry = dynamic_cast<NumberEntry*>(data.get());
        shown = entry != nullptr ? entry->number : -1;
    }
    int shown = -1;
};

constexpr float kItemHeight = 100.0f;
constexpr float kItemWidth = 100.0f;
constexpr float kSpacing = 10.0f;
constexpr float kTop = 20.0f;
constexpr float kLeft = 30.0f;

const char* kRowTemplate = R"({"name": "Row", "components": [
  {"type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 100]},
  {"type": "NumberRow"}]})";

// A 400 × 500 scroll view at the screen's centre (540 × 960, one pixel per canvas unit)
// whose content is managed by a recycling list of 100 × 100 rows, spacing 10, pool 10.
std::string ListTemplate(const std::string& direction, bool inertia) {
    bool vertical = direction == "Vertical";
    return std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "View", "components": [
    {"type": "LayoutRect", "sizeDelta": [400, 500]}, {"type": "Image"},
    {"type": "ScrollView", "content": "View/Content", "vertical": )") +
           (vertical ? "true" : "false") + R"(, "horizontal": )" + (vertical ? "false" : "true") + R"(, "inertia": )" +
           (inertia ? "true" : "false") + R"(},
    {"type": "RecyclingScrollContent", "_direction": ")" +
           direction + R"(", "_contentRoot": "View/Content",
     "_padding": {"Left": 30, "Right": 40, "Top": 20, "Bottom": 20}, "_spacing": 10, "_generateCount": 10,
     "_itemObject": "Test/Row", "_itemSize": [100, 100]}],
   "children": [{"name": "Content", "components": [
     {"type": "LayoutRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]}]}]}]})";
}

struct ListWorld {
    explicit ListWorld(const std::string& direction = "Vertical", bool inertia = false) {
        assets.Write("Resources/Test/Row.json", kRowTemplate);
        engine::EngineOptions options;
        options.assetsRoot = assets.Root();
        options.platform = std::make_unique<engine::HeadlessPlatform>(glm::ivec2(540, 960));
        e = std::make_unique<engine::Engine>(std::move(options));
        game::RegisterGameTypes(*e);
        e->Registry().Register<NumberRow>("NumberRow");
        engine::ObjectTemplate list(engine::ContentLoader::Parse(ListTemplate(direction, inertia), "list"), "list");
        engine::SceneObject* canvas = e->Instantiate(list);
        view = canvas->Find("View");
        content = view->Find("Content")->GetComponent<engine::LayoutRect>();
        scroll = view->GetComponent<game::RecyclingScrollContent>();
        e->RunFrame();
    }

    void Add(int count) {
        for (int i = 0; i < count; ++i) scroll->AddItemData(std::make_shared<NumberEntry>(scroll->ItemCount()));
    }
    // What each pooled view shows, in pool order.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (const auto& item : scroll->Items()) shown.push_back(static_cast<NumberRow*>(item.Get())->shown);
        return shown;
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> range;
        for (int i = first; i <= last; ++i) range.push_back(i);
        return range;
    }
    // Each view sits at the place of the entry it shows, along the scroll axis.
    void ExpectViewsInPlace(bool vertical = true) const {
        for (const auto& item : scroll->Items()) {
            auto n = static_cast<float>(static_cast<NumberRow*>(item.Get())->shown);
            glm::vec2 place = item->Owner().GetComponent<engine::LayoutRect>()->AnchoredPosition();
            if (vertical) {
                EXPECT_FLOAT_EQ(place.y, -kTop - (kItemHeight + kSpacing) * n);
            } else {
                EXPECT_FLOAT_EQ(place.x, kLeft + (kItemWidth + kSpacing) * n);
            }
        }
    }
    // Holds the pointer down on the view and moves it by step pixels per frame, count times.
    void Drag(glm::vec2 step, int count, bool release = true) {
        glm::vec2 point(270, 480);
        e->GetInput().QueuePointerDown(point);
        e->RunFrame();
        for (int i = 0; i < count; ++i) {
            point += step;
            e->GetInput().QueuePointerMove(point);
            e->RunFrame();
        }
        if (release) {
            e->GetInput().QueuePointerUp(point);
            e->RunFrame();
        }
    }
    // A swipe: the finger moves by step pixels per frame and lifts while still moving.
    void Fling(glm::vec2 step, int count) {
        glm::vec2 point(270, 480);
        e->GetInput().QueuePointerDown(point);
        e->RunFrame();
        for (int i = 0; i < count; ++i) {
            point += step;
            e->GetInput().QueuePointerMove(point);
            if (i == count - 1) e->GetInput().QueuePointerUp(point);
            e->RunFrame();
        }
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) e->RunFrame();
    }

    testing_support::TempAssets assets{"[]"};
    std::unique_ptr<engine::Engine> e;
    engine::SceneObject* view = nullptr;
    engine::LayoutRect* content = nullptr;
    game::RecyclingScrollContent* scroll = nullptr;
};

TEST(RecyclingScrollContent, SizesTheContentForItsEntriesAlongEitherAxis) {
    struct Case {
        const char* direction;
        int entries;
        glm::vec2 size;
    };
    const Case cases[] = {
        {"Vertical", 0, {100, 20 + 20 - 10}},  // the two paddings minus one spacing
        {"Vertical", 3, {100, 20 + 20 + 300 + 20}}, {"Vertical", 20, {100, 20 + 20 + 2000 + 190}},
        {"Horizontal", 0, {30 + 40 - 10, 100}},     {"Horizontal", 3, {30 + 40 + 300 + 20, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + std::to_string(c.entries));
        ListWorld world(c.direction);
        world.Add(c.entries);
        if (c.entries == 0) world.scroll->Clear();  // sizes an empty list
        EXPECT_EQ(world.content->SizeDelta(), c.size);
        EXPECT_EQ(world.scroll->Items().size(), static_cast<std::size_t>(std::min(c.entries, 10)));
    }
}

TEST(RecyclingScrollContent, ThreeEntriesGetThreeViewsAtTheirPlaces) {
    ListWorld world;
    world.Add(3);
    EXPECT_EQ(world.Shown(), ListWorld::Range(0, 2));
    EXPECT_EQ(world.scroll->LastItemIndex(), 2);
    world.ExpectViewsInPlace();
    EXPECT_EQ(world.content->Owner().Children().size(), 3u);
}

TEST(RecyclingScrollContent, TwentyEntriesWithAPoolOfTenRecycleViewsWhileDraggedDownAndBack) {
    ListWorld world;
    world.Add(20);
    EXPECT_EQ(world.Shown(), ListWorld::Range(0, 9));

    // Dragging the finger up scrolls down: past one item plus the top padding (120) the view
    // of entry 0 becomes entry 10, below entry 9 and drawn last.
    world.Drag({0, 30}, 5, false);  // offset 150
    EXPECT_FLOAT_EQ(world.content->AnchoredPosition().y, 150.0f);
    EXPECT_EQ(world.Shown(), ListWorld::Range(1, 10));
    world.ExpectViewsInPlace();
    auto* lastChild = world.content->Owner().Children().back()->GetComponent<NumberRow>();
    EXPECT_EQ(lastChild->shown, 10);

    world.Drag({0, 30}, 5);  // offset 300: the next move waits for 230
    EXPECT_EQ(world.scroll->FirstItemIndex(), 2);
    EXPECT_EQ(world.Shown(), ListWorld::Range(2, 11));

    // Back above the offset of the last move, the last view comes to the front, one entry up.
    world.Drag({0, -30}, 3, false);  // offset 210 < 220
    EXPECT_EQ(world.Shown(), ListWorld::Range(1, 10));
    auto* firstChild = world.content->Owner().Children().front()->GetComponent<NumberRow>();
    EXPECT_EQ(firstChild->shown, 1);
    world.Drag({0, -30}, 10);  // to the top
    EXPECT_FLOAT_EQ(world.content->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(world.Shown(), ListWorld::Range(0, 9));
    world.ExpectViewsInPlace();
    world.RunFrames(3);  // at the top nothing moves any more
    EXPECT_EQ(world.scroll->FirstItemIndex(), 0);
}

TEST(RecyclingScrollContent, AFlingCarriesTheListToItsEndAndTheViewsFollowOnePerFrame) {
    ListWorld world("Vertical", true);
    world.Add(20);
    // A quick swipe up: 100 px a frame (6000 a second), released while moving.
    world.Fling({0, 100}, 2);
    float released = world.content->AnchoredPosition().y;
    EXPECT_GT(world.view->GetComponent<engine::ScrollView>()->Velocity().y, 0.0f);
    int previousFirst = world.scroll->FirstItemIndex();
    for (int frame = 0; frame < 240; ++frame) {
        world.RunFrames(1);
        EXPECT_LE(world.scroll->FirstItemIndex() - previousFirst, 1);  // one view a frame at most
        previousFirst = world.scroll->FirstItemIndex();
    }
    EXPECT_GT(world.content->AnchoredPosition().y, released);
    EXPECT_FLOAT_EQ(world.content->AnchoredPosition().y, 2230.0f - 500.0f);  // carried to the bottom end
    EXPECT_EQ(world.Shown(), ListWorld::Range(10, 19));
    world.ExpectViewsInPlace();

    world.Fling({0, -100}, 2);  // and a fling back to the top
    world.RunFrames(240);
    EXPECT_NEAR(world.content->AnchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(world.Shown(), ListWorld::Range(0, 9));
    world.ExpectViewsInPlace();
}

TEST(RecyclingScrollContent, JumpIndexSetsTheOffsetAtOnceAndThePoolCatchesUpOneViewPerFrame) {
    ListWorld world;
    world.Add(20);
    world.scroll->JumpIndex(5);
    EXPECT_FLOAT_EQ(world.content->AnchoredPosition().y, 550.0f);  // whatever the top padding
    EXPECT_EQ(world.scroll->FirstItemIndex(), 0);
    std::vector<int> firsts;
    for (int frame = 0; frame < 6; ++frame) {
        world.RunFrames(1);
        firsts.push_back(world.scroll->FirstItemIndex());
    }
    EXPECT_EQ(firsts, (std::vector<int>{1, 2, 3, 4, 4, 4}));
    world.ExpectViewsInPlace();
}

TEST(RecyclingScrollContent, AHorizontalListJumpsLeftAndRecyclesAsItsContentMovesLeft) {
    ListWorld world("Horizontal");
    world.Add(20);
    world.scroll->JumpIndex(5);
    EXPECT_FLOAT_EQ(world.content->AnchoredPosition().x, -550.0f);
    world.RunFrames(6);
    // Each move needs the content 130 (width plus left padding) past the last move's offset.
    EXPECT_EQ(world.Shown(), ListWorld::Range(4, 13));
    world.ExpectViewsInPlace(false);
    world.scroll->JumpIndex(0);
    world.RunFrames(6);
    EXPECT_EQ(world.Shown(), ListWorld::Range(0, 9));
}

TEST(RecyclingScrollContent, ClearDestroysTheViewsKeepsTheOffsetAndARefillStartsAgainAtEntryZero) {
    ListWorld world;
    world.Add(20);
    world.scroll->JumpIndex(5);
    world.RunFrames(6);
    std::vector<engine::Handle<game::ListItemBase>> oldViews = world.scroll->Items();

    world.scroll->Clear();
    world.RunFrames(1);
    for (const auto& view : oldViews) EXPECT_TRUE(view.IsEmpty());
    EXPECT_TRUE(world.scroll->Items().empty());
    EXPECT_EQ(world.scroll->ItemCount(), 0);
    EXPECT_EQ(world.scroll->LastItemIndex(), -1);
    EXPECT_FLOAT_EQ(world.content->AnchoredPosition().y, 550.0f);

    world.Add(3);
    world.RunFrames(2);  // the old offset asks for moves, but there is no entry past the last
    EXPECT_EQ(world.Shown(), ListWorld::Range(0, 2));
    world.ExpectViewsInPlace();
    EXPECT_EQ(world.content->Owner().Children().size(), 3u);
}

}  // namespace
