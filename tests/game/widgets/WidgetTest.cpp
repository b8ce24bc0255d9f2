/*
 * Drives small UI components in a simulated UI world and checks what their labels, images and
 * animator show. Each test builds a fresh world, so nothing carries over between tests. Calls that
 * must take effect at once are checked directly, while those that depend on time, input or
 * activation are checked after RunFrame. DigitWorld and IconTextWorld hold the longer set-ups and
 * keep raw pointers to objects of their world, to be used only while it lives.
 */
#include "engine/core/Log.h"
#include "game/widgets/AnimationCountText.h"
#include "game/widgets/HpGaugeController.h"
#include "game/widgets/IconText.h"
#include "game/widgets/NumberSpriteController.h"
#include "game/widgets/PlayAnimationOnActivate.h"
#include "game/widgets/WaitClickButton.h"
#include "support/AnimatorTestSupport.h"
#include "support/UiTestSupport.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

namespace {

struct DigitWorld : testsupport::UiWorld {
    DigitWorld() {
        canvas = MakeCanvas();
        controller = canvas->AddComponent<game::NumberSpriteController>();
        // The list runs from the leftmost digit to the rightmost: 105 is expected as {1, 0, 5}.
        for (int i = 0; i < 3; ++i) {
            auto* image = MakeImage(canvas, "Digit" + std::to_string(i), {20, 20})->GetComponent<engine::Image>();
            controller->Images().emplace_back(image);
        }
        for (int d = 0; d < 11; ++d) {
            // Each pass makes its own sprite because Shown() tells digits apart by pointer. With
            // one shared sprite every visible image would match all eleven entries and read as 10,
            // the last match.
            controller->Sprites().push_back(std::make_shared<engine::Sprite>(
                std::make_shared<engine::Texture>(1, 1, std::vector<std::uint8_t>(4, 255)), engine::UiRect{{0, 0}, {1, 1}}));
        }
    }
    // The digit each image shows, or -1 when it is hidden.
    std::vector<int> Shown() {
        std::vector<int> shown;
        for (const auto& handle : controller->Images()) {
            if (!handle->Owner().ActiveSelf()) {
                shown.push_back(-1);
                continue;
            }
            // -2 stays when a visible image holds none of the controller's sprites, so that a
            // wrong or absent sprite is not mistaken for a hidden image's -1.
            int digit = -2;
            for (int d = 0; d < 11; ++d) {
                if (handle->GetSprite() == controller->Sprites()[static_cast<std::size_t>(d)]) digit = d;
            }
            shown.push_back(digit);
        }
        return shown;
    }
    engine::SceneObject* canvas;
    game::NumberSpriteController* controller;
};

struct IconTextWorld : testsupport::UiWorld {
    IconTextWorld() {
        engine::SceneObject* canvas = MakeCanvas();
        root = MakeRect(canvas, "Price", {10, 10});
        // Must come before the child lookups below, which rely on the icon being child 0 and the
        // label child 1.
        game::IconText::SetUpObject(*root);
        iconText = root->AddComponent<game::IconText>();
        icon = root->Children()[0]->GetComponent<engine::LayoutRect>();
        text = root->Children()[1]->GetComponent<engine::LayoutRect>();
        label = root->Children()[1]->GetComponent<engine::TextLabel>();
        engine.RunFrame();
    }
    // The row as laid out: the icon's right edge plus the spacing is where the label starts,
    // and the object is as wide as both and as high as the higher one.
    void ExpectRow(glm::vec2 iconSize) {
        // The size is measured from the label itself, so the expectation follows the current text
        // and does not depend on a font's metrics.
        glm::vec2 textSize{label->PreferredWidth(), label->PreferredHeight()};
        EXPECT_EQ(icon->SizeDelta(), iconSize);
        EXPECT_EQ(text->SizeDelta(), textSize);
        // The pivot is the fraction of the width lying left of the position. With a pivot of 0.5
        // and a width of 80 the right edge is 40 further right; the label's pivot of 1 puts its
        // left edge a whole width to the left.
        float iconRight = icon->AnchoredPosition().x + iconSize.x * (1.0f - icon->Pivot().x);
        float textLeft = text->AnchoredPosition().x - textSize.x * text->Pivot().x;
        EXPECT_FLOAT_EQ(textLeft - iconRight, game::IconText::kSpacing);
        EXPECT_FLOAT_EQ(root->GetComponent<engine::LayoutRect>()->SizeDelta().x, iconSize.x + game::IconText::kSpacing + textSize.x);
        EXPECT_FLOAT_EQ(root->GetComponent<engine::LayoutRect>()->SizeDelta().y, std::max(iconSize.y, textSize.y));
    }
    engine::SceneObject* root;
    game::IconText* iconText;
    engine::LayoutRect* icon;
    engine::LayoutRect* text;
    engine::TextLabel* label;
};

TEST(IconText, IsSetUpAsACentredFittingRowOfA50By50IconAndA9999Label) {
    IconTextWorld w;
    auto* group = w.root->GetComponent<engine::HorizontalLayoutGroup>();
    ASSERT_NE(group, nullptr);
    // A literal here pins the gap; ExpectRow compares with kSpacing and would follow a change of
    // that constant.
    EXPECT_FLOAT_EQ(group->Spacing(), 5.0f);
    EXPECT_EQ(group->ChildAlignment(), engine::HorizontalLayoutGroup::Alignment::MiddleCenter);
    EXPECT_TRUE(group->FitToContent());
    EXPECT_EQ(w.root->Children()[0]->Name(), "IconImage");
    EXPECT_NE(w.root->Children()[0]->GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(w.icon->SizeDelta(), glm::vec2(50, 50));
    EXPECT_EQ(w.label->Text(), "9999");
    EXPECT_EQ(w.text->Pivot(), glm::vec2(1.0f, 0.5f));
}

TEST(IconText, SettingTheTextOrTheIconsNativeSizeLaysTheRowOutAtOnce) {
    IconTextWorld w;
    w.iconText->SetText("1234567");
    EXPECT_EQ(w.label->Text(), "1234567");
    w.ExpectRow({50, 50});  // before any frame: at once

    // Wider but lower than the initial 50 by 50 icon, so both dimensions have to come from the
    // sprite. The texture takes four bytes a pixel, 80 * 30 * 4 = 9600.
    auto sprite = std::make_shared<engine::Sprite>(std::make_shared<engine::Texture>(80, 30, std::vector<std::uint8_t>(80 * 30 * 4, 255)),
                                                   engine::UiRect{{0, 0}, {80, 30}});
    w.iconText->SetSprite(sprite);
    EXPECT_EQ(w.root->Children()[0]->GetComponent<engine::Image>()->GetSprite(), sprite);
    w.iconText->SetNativeSize();
    w.ExpectRow({80, 30});
    w.engine.RunFrame();
    w.ExpectRow({80, 30});  // the frame's layout pass keeps it
}

TEST(NumberSpriteController, ShowsDigitsWithLeadingZerosHiddenUnlessAsked) {
    struct Case {
        int num;
        bool showZero;
        std::vector<int> shown;
    };
    // The zero inside 105 stays visible because it is not a leading one. Plain 0 counts as all
    // leading zeros, so without showZero not even the last image is shown.
    const Case cases[] = {{7, false, {-1, -1, 7}}, {7, true, {0, 0, 7}}, {105, false, {1, 0, 5}}, {0, false, {-1, -1, -1}}};
    for (const Case& c : cases) {
        // The trace gives the number alone; the two cases for 7 are told apart by the digits
        // expected.
        SCOPED_TRACE(c.num);
        DigitWorld world;
        world.controller->SetNumberList(c.num, c.showZero);
        EXPECT_EQ(world.Shown(), c.shown);
    }
}

TEST(NumberSpriteController, DigitIndexCountsFromTheRightAndBadIndicesAreLogged) {
    DigitWorld world;
    world.controller->SetNumberList(111, true);
    // The value comes first, then the index, which starts at 1 for the rightmost digit: 111
    // becomes 114.
    world.controller->SetNumberInDigitIndex(4, 1, false);
    EXPECT_EQ(world.Shown(), (std::vector<int>{1, 1, 4}));
    engine::LogCapture log;
    world.controller->SetNumberInDigitIndex(4, 0, false);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "0 is invalid value"));
    // Here the value is the bad argument: the sprites have indices 0 to 10, so 11 is the first
    // without one.
    world.controller->SetNumberInListIndex(11, 0, true);
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "11 is invalid value"));
    world.controller->SetNumberInListIndex(3, 3, true);  // one past the last image
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "3 is invalid value"));
    // The three refused calls must leave the digits as they were.
    EXPECT_EQ(world.Shown(), (std::vector<int>{1, 1, 4}));
}

// Starts a count from its every-frame hook, as a screen's code would.
class CountStarter : public engine::Component {
public:
    void OnFrame() override {
        if (target == nullptr) return;
        target->StartCountUp(100, 1.0f);
        // Cleared so that the count starts once; otherwise every frame would start it again.
        target = nullptr;
    }
    game::AnimationCountText* target = nullptr;
};

TEST(AnimationCountText, CountsUpWithElapsedTimeAndEndsExactlyOnTheValue) {
    testsupport::UiWorld world;
    engine::SceneObject* object = world.MakeRect(world.MakeCanvas(), "Count", {100, 40});
    auto* label = object->AddComponent<engine::TextLabel>();
    auto* count = object->AddComponent<game::AnimationCountText>();
    count->SetTextLabel(label);
    count->Initialize(0);
    EXPECT_EQ(label->Text(), "0");
    object->AddComponent<CountStarter>()->target = count;
    std::vector<std::int64_t> shown;
    // Runs past index 59, the earliest at which 100 is accepted, to leave room for the count to
    // finish.
    for (int i = 0; i < 70; ++i) {
        world.engine.RunFrame();
        shown.push_back(std::stoll(label->Text()));
    }
    EXPECT_EQ(shown.front(), 0);  // the first value shown is the old one
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    auto firstFull = std::find(shown.begin(), shown.end(), 100);
    ASSERT_NE(firstFull, shown.end());
    EXPECT_GE(firstFull - shown.begin(), 59);  // never 100 before a second has passed
    EXPECT_EQ(count->Value(), 100);
    EXPECT_FALSE(count->IsCounting());

    // Also covers a negative target below the current value; no frame runs before the label is
    // read.
    count->StartCountUp(-5, 0.0f);  // no time: at once
    EXPECT_EQ(label->Text(), "-5");
}

TEST(HpGaugeController, SegmentsEmptyInTurnAndStayEmpty) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    auto* gauge = canvas->AddComponent<game::HpGaugeController>();
    engine::Image* top = world.MakeImage(canvas, "Top", {10, 10})->GetComponent<engine::Image>();
    engine::Image* bottom = world.MakeImage(canvas, "Bottom", {10, 10})->GetComponent<engine::Image>();
    gauge->Images().emplace_back(top);
    gauge->Images().emplace_back(bottom);
    // The limits are percentages of the maximum. Each segment is its length and its lower bound:
    // 50 gives 500 points above 500, and 0 gives 500 points above 0.
    gauge->Initialize(1000, {50, 0});
    using Segment = std::pair<std::int64_t, std::int64_t>;
    EXPECT_EQ(gauge->Segments(), (std::vector<Segment>{{500, 500}, {500, 0}}));
    EXPECT_EQ(top->FillAmount(), 1.0f);
    // 250 of the top segment's 500 points remain, hence 0.5, while the bottom one is untouched.
    gauge->UpdateHpBar(750);
    EXPECT_FLOAT_EQ(top->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bottom->FillAmount(), 1.0f);
    // Below 500 the top segment is empty and the bottom one holds 400 of 500, hence 0.8.
    gauge->UpdateHpBar(400);
    EXPECT_FLOAT_EQ(top->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(bottom->FillAmount(), 0.8f);
    // By its points alone the top segment would be at 0.8 again; the bottom one is capped at 1.
    gauge->UpdateHpBar(900);
    EXPECT_FLOAT_EQ(top->FillAmount(), 0.0f);  // emptied: stays empty
    EXPECT_FLOAT_EQ(bottom->FillAmount(), 1.0f);

    // Equal limits give the second segment a length of 500 - 500 = 0.
    gauge->Initialize(1000, {50, 50});  // an empty range must not divide by zero
    gauge->UpdateHpBar(600);
    EXPECT_FLOAT_EQ(bottom->FillAmount(), 1.0f);
}

TEST(WaitClickButton, AClickBeforeTheWaitDoesNotCountTheNextOneEndsIt) {
    testsupport::UiWorld world;
    engine::SceneObject* canvas = world.MakeCanvas();
    engine::SceneObject* object = world.MakeImage(canvas, "Button", {100, 100});
    auto* button = object->AddComponent<engine::Button>();
    auto* waiter = object->AddComponent<game::WaitClickButton>();
    waiter->SetButton(button);
    world.engine.RunFrame();
    // Both taps hit the same point, so they differ only in whether the wait has begun.
    world.Tap({270, 480});  // before the wait
    engine::TaskHandle wait = waiter->StartTask(waiter->WaitClick());
    // Several frames give a remembered early click the chance to end the wait wrongly.
    for (int i = 0; i < 5; ++i) world.engine.RunFrame();
    EXPECT_TRUE(wait.IsRunning());
    world.Tap({270, 480});
    world.engine.RunFrame();
    EXPECT_FALSE(wait.IsRunning());
}

TEST(PlayAnimationOnActivate, PlaysItsStateAtEveryActivation) {
    testsupport::UiWorld world;
    engine::SceneObject* object = world.engine.CreateObject("Animated");
    // Inactive while it is put together, so that the first activation finds the controller and the
    // state name already set.
    object->SetActive(false);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(testsupport::ControllerFromJson(testsupport::kTwoStateController));
    auto* play = object->AddComponent<game::PlayAnimationOnActivate>();
    // B is not the first state in the controller, so merely starting the animator on its first
    // state would not satisfy the check.
    play->SetStateName("B");
    object->SetActive(true);
    world.engine.RunFrame();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B"));
    play->SetStateName("Loop");
    world.engine.RunFrame();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B"));  // only at the next activation
    // No frame runs between the two calls, so switching off and on within one frame must still
    // count as an activation.
    object->SetActive(false);
    object->SetActive(true);
    world.engine.RunFrame();
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Loop"));
}

}  // namespace
