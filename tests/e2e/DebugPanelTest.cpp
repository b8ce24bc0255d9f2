// The debug panel and its log viewer in a real visit of the in-game scene, with and without
// the launch's developer tools.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdManager.h"
#include "game/debug/DebugFunctionManager.h"
#include "game/debug/DebugFunctionSwitchAdvertisingMode.h"
#include "game/debug/LogMessageNode.h"
#include "game/debug/LogMessageWindow.h"
#include "game/ingame/Global.h"
#include "game/widgets/RecyclingScrollContent.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::States;

// Turns developer tools on and drives the panel as a finger would, through queued pointer events
// and frames. Tests call WaitForTitle first, since the helpers below need a panel in the loaded
// scene.
class DebugPanelTest : public testing_support::GameSession {
protected:
    void SetUp() override {
        GameSession::SetUp();
        // Has to come before a test waits for the title: DebugPanelOffTest shows that without
        // developer tools the panel is gone by then.
        engine->App().SetDeveloperTools(true);
        // A static flag outlives the engine of one test, so it is cleared here and again in
        // TearDown; otherwise a hidden HUD could leak into the next test.
        game::Global::IsDisableHUD = false;
    }
    void TearDown() override {
        game::Global::IsDisableHUD = false;
        GameSession::TearDown();
    }
    // Looks the panel up afresh on each call, so after a reload it gives the new scene's panel
    // instead of a stale pointer. Null when no panel exists.
    engine::SceneObject* Panel() {
        game::DebugFunctionManager* manager = engine->Scenes().FindFirst<game::DebugFunctionManager>();
        return manager != nullptr ? &manager->Owner() : nullptr;
    }
    engine::SceneObject* PanelObject(const std::string& path) { return Panel()->Find(path); }
    // Press and release go into separate frames, so the UI handles the press before the release
    // arrives. The ASSERTs end only this helper on failure; the calling test carries on.
    void TapPanel(const std::string& path) {
        engine::SceneObject* target = PanelObject(path);
        ASSERT_NE(target, nullptr) << path;
        ASSERT_TRUE(target->ActiveInHierarchy()) << path;
        glm::vec2 centre = CentreOf(*target);
        engine->GetInput().QueuePointerDown(centre);
        engine->RunFrame();
        engine->GetInput().QueuePointerUp(centre);
        engine->RunFrame();
    }
    std::string PanelText(const std::string& path) {
        return PanelObject(path)->GetComponent<engine::TextLabel>()->Text();
    }
    // Asks about the whole parent chain, so an object that is itself active still counts as hidden
    // under a closed root.
    bool Shown(const std::string& path) { return PanelObject(path)->ActiveInHierarchy(); }
    void OpenPanel() {
        TapPanel("SwitchButton");
        ASSERT_TRUE(Shown("DebugRoot"));
    }
    // Presses the slider's track and drags to a point along it (0 left end, 1 right end; beyond clamps).
    void DragSliderTo(float along) {
        auto corners = PanelObject("DebugRoot/TimeScale/Slider")->GetComponent<engine::LayoutRect>()->WorldCorners();
        glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
        // Corners 0 and 2 are opposite, so x runs along the track: with ends at 100 and 300, 0.5
        // gives 200 and 1.5 gives 400, past the right end.
        glm::vec2 target(corners[0].x + along * (corners[2].x - corners[0].x), centre.y);
        engine->GetInput().QueuePointerDown(centre);
        engine->RunFrame();
        engine->GetInput().QueuePointerMove(target);
        engine->RunFrame();
        engine->GetInput().QueuePointerUp(target);
        engine->RunFrame();
    }
};

// Leaves developer tools as GameSession sets them up, for the case without the panel.
class DebugPanelOffTest : public testing_support::GameSession {};

TEST_F(DebugPanelOffTest, WithoutTheLaunchOptionThePanelRemovesItselfAndNothingUnderItRuns) {
    WaitForTitle();
    EXPECT_EQ(engine->Scenes().FindFirst<game::DebugFunctionManager>(), nullptr);
    EXPECT_EQ(engine->Scenes().FindFirst<game::LogMessageWindow>(), nullptr);
    // The count is taken just before the log call, so a rise of exactly one means nothing else
    // logged in answer to the line.
    int before = static_cast<int>(log.Messages().size());
    engine::Log::Info("nobody lists this");
    EXPECT_EQ(static_cast<int>(log.Messages().size()), before + 1);  // only the test's capture heard it
}

TEST_F(DebugPanelTest, TheKeptPanelStartsClosedItsSwitchOpensAndClosesItAndTheFpsLabelIsHidden) {
    WaitForTitle();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Shown("DebugRoot"));
    EXPECT_FALSE(Shown("LogWindow/Window"));
    OpenPanel();
    // Opening the root activates the label's object, so the label component's own enabled flag is
    // what has to be checked.
    EXPECT_FALSE(PanelObject("DebugRoot/Fps")->GetComponent<engine::TextLabel>()->Enabled());
    TapPanel("SwitchButton");
    EXPECT_FALSE(Shown("DebugRoot"));
}

TEST_F(DebugPanelTest, TheLogViewerHasCapturedFromTheStartAndOpensFromThePanel) {
    WaitForTitle();
    // Logged before the panel is opened, so finding it later proves that the viewer listens while
    // closed.
    engine::Log::Warning("heard while the viewer was closed");
    OpenPanel();
    TapPanel("DebugRoot/Log");
    EXPECT_TRUE(Shown("LogWindow/Window/LogList"));
    auto* list = PanelObject("LogWindow/Window/LogList")->GetComponent<game::RecyclingScrollContent>();
    ASSERT_GE(list->ItemCount(), 1);
    // The newest line is the last entry: bring the pool there.
    list->JumpIndex(list->ItemCount() - 1);
    // The list shows its entries through a pool of reused items that moves over several frames;
    // one frame per entry gives it time to reach the end, which the next line asserts.
    for (int i = 0; i < list->ItemCount(); ++i) engine->RunFrame();
    ASSERT_EQ(list->LastItemIndex(), list->ItemCount() - 1);
    auto* newest = static_cast<game::LogMessageNode*>(list->Items().back().Get());
    // The viewer stores a warning already wrapped in its colour tag, so the stored text differs
    // from the logged one.
    EXPECT_EQ(newest->NodeData()->Text, "<color=yellow>heard while the viewer was closed</color>");

    TapPanel("SwitchButton");  // closing the panel closes the viewer with it
    EXPECT_FALSE(Shown("LogWindow/Window"));
}

TEST_F(DebugPanelTest, TheHudSwitchPressedTwiceFadesTheHudAndBringsItBackReadingOff) {
    WaitForTitle();
    Tap("TitleRoot/StartButton");
    ASSERT_TRUE(InState(States::InGame));
    OpenPanel();
    auto* hud = HudObject("HUDRoot")->GetComponent<engine::CanvasGroup>();

    TapPanel("DebugRoot/HudSwitch");
    EXPECT_TRUE(game::Global::IsDisableHUD);
    EXPECT_EQ(PanelText("DebugRoot/HudSwitch/Value"), "ON");
    // The faded HUD keeps an alpha of 0.02 instead of dropping to zero.
    EXPECT_FLOAT_EQ(hud->Alpha(), 0.02f);

    TapPanel("DebugRoot/HudSwitch");
    EXPECT_FALSE(game::Global::IsDisableHUD);
    EXPECT_EQ(PanelText("DebugRoot/HudSwitch/Value"), "OFF");
    EXPECT_FLOAT_EQ(hud->Alpha(), 1.0f);
}

TEST_F(DebugPanelTest, AHalfDoneDeleteDoesNotSurviveAPanelCloseAndDeletesNothing) {
    WaitForTitle();
    // A recognisable value other than the first stage: if the half-done delete had wiped the
    // store, the last check wouldn't read 4.
    engine->Preferences().SetInt("stage_id", 4);
    OpenPanel();
    TapPanel("DebugRoot/DeleteSave/FirstButton");
    EXPECT_FALSE(Shown("DebugRoot/DeleteSave/FirstButton"));
    EXPECT_TRUE(Shown("DebugRoot/DeleteSave/SecondButton"));

    // Closing the panel must drop the pending confirmation, so the reopened panel offers the first
    // button again.
    TapPanel("SwitchButton");
    OpenPanel();
    EXPECT_TRUE(Shown("DebugRoot/DeleteSave/FirstButton"));
    EXPECT_FALSE(Shown("DebugRoot/DeleteSave/SecondButton"));
    EXPECT_EQ(SavedStage(), 4);
}

TEST_F(DebugPanelTest, TheConfirmedDeleteEmptiesTheStoreOnDiskAndReloadsTheGameAtStageOne) {
    WaitForTitle();
    engine->Preferences().SetInt("stage_id", 4);
    engine->Preferences().SetString("character_skin", "x");
    // Kept only to be compared with later managers and never dereferenced, as the reload replaces
    // the object it points to.
    game::InGameManager* visit = Manager();
    OpenPanel();
    TapPanel("DebugRoot/DeleteSave/FirstButton");
    TapPanel("DebugRoot/DeleteSave/SecondButton");
    EXPECT_TRUE(engine->Preferences().Keys().empty());
    // A second connection to the file sees the rows gone, not just this one's view of them.
    auto reader = engine::PreferenceStore::OpenFile(engine->Preferences().File());
    EXPECT_TRUE(reader->Keys().empty());

    // During the reload there may be no manager, or still the old one, so both are ruled out
    // before the title state counts.
    ASSERT_TRUE(RunUntil([&] { return Manager() != nullptr && Manager() != visit && InState(States::Title); }));
    RunSeconds(1.2);
    EXPECT_EQ(Caption(), "STAGE 1");
}

TEST_F(DebugPanelTest, TheTimeScaleSliderSetsTheGamesTimeScaleAndItsLabelFromZeroToTwo) {
    WaitForTitle();
    OpenPanel();
    struct Case {
        float along;  // where the finger lets go along the track
        float scale;
        const char* label;
    };
    // Scale is twice the position after clamping to the track: 1.5 clamps to 1 and gives 2, -0.5
    // clamps to 0 and gives 0, and 0.5 gives 1.
    const Case cases[] = {{1.5f, 2.0f, "2"}, {-0.5f, 0.0f, "0"}, {0.5f, 1.0f, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DragSliderTo(c.along);
        EXPECT_NEAR(engine->Clock().TimeScale(), c.scale, 1e-4f);
        // Only the clamped ends give exact values. The middle comes from pointer arithmetic, so
        // its scale gets a tolerance and its label isn't compared.
        if (c.scale == 0.0f || c.scale == 2.0f) {
            EXPECT_EQ(PanelText("DebugRoot/TimeScale/Value"), c.label);
        }
    }
    // A value between the ends, set as the slider sets it, reads as a plain decimal.
    PanelObject("DebugRoot/TimeScale/Slider")->GetComponent<engine::Slider>()->SetValue(1.25f);
    EXPECT_EQ(PanelText("DebugRoot/TimeScale/Value"), "1.25");
    EXPECT_FLOAT_EQ(engine->Clock().TimeScale(), 1.25f);

    // At 0 nothing runs on game time: the clock stands still while frames go on.
    DragSliderTo(-1.0f);
    double time = engine->Clock().Time();
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    // Exact equality is intended: at scale 0 no frame may add even a tiny step to game time.
    EXPECT_EQ(engine->Clock().Time(), time);
    EXPECT_EQ(PanelText("DebugRoot/TimeScale/Value"), "0");
}

TEST_F(DebugPanelTest, AfterAReloadTheNewPanelsSliderShowsTheTimeScaleTheGameKept) {
    WaitForTitle();
    OpenPanel();
    // Zero is used because it differs from the normal scale of 1, so a new panel that reset the
    // clock or showed a default would be noticed.
    DragSliderTo(-1.0f);
    ASSERT_EQ(engine->Clock().TimeScale(), 0.0f);
    game::InGameManager* visit = Manager();
    TapPanel("DebugRoot/Reload");
    // Waits for the new panel too, since OpenPanel below needs it and a new manager alone doesn't
    // prove it is there.
    ASSERT_TRUE(RunUntil([&] { return Manager() != nullptr && Manager() != visit && Panel() != nullptr; }));
    EXPECT_EQ(engine->Clock().TimeScale(), 0.0f);  // the game's, not the panel's
    OpenPanel();
    EXPECT_EQ(PanelObject("DebugRoot/TimeScale/Slider")->GetComponent<engine::Slider>()->Value(), 0.0f);
    EXPECT_EQ(PanelText("DebugRoot/TimeScale/Value"), "0");
}

TEST_F(DebugPanelTest, TheAdModeSwitchAlternatesOffInRedAndOnInGreenAndShowsAModeSetElsewhere) {
    WaitForTitle();
    game::AdManager* ads = game::AdManager::Instance();
    ASSERT_NE(ads, nullptr);
    using Mode = game::AdvertisingMode;
    using Switch = game::DebugFunctionSwitchAdvertisingMode;
    // Fetched once, while the panel is still closed, and used to the end; this holds because the
    // test never reloads the scene.
    auto* value = PanelObject("DebugRoot/AdMode/Value")->GetComponent<engine::TextLabel>();
    OpenPanel();
    EXPECT_EQ(value->Text(), "ON");
    EXPECT_EQ(value->Color(), Switch::kOnColor);

    struct Step {
        Mode mode;
        const char* text;
        glm::vec4 color;
    };
    // The mode starts as Active, so the first tap switches it off. Three taps end on InActive,
    // which makes the later SetMode(Active) a real change.
    const Step steps[] = {{Mode::InActive, "OFF", {1, 0, 0, 1}},
                          {Mode::Active, "ON", {0, 1, 0, 1}},
                          {Mode::InActive, "OFF", {1, 0, 0, 1}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        TapPanel("DebugRoot/AdMode");
        EXPECT_EQ(ads->Mode(), step.mode);
        EXPECT_EQ(value->Text(), step.text);
        EXPECT_EQ(value->Color(), step.color);
    }

    TapPanel("SwitchButton");
    ads->SetMode(Mode::Active);  // changed elsewhere while the panel is closed
    OpenPanel();
    EXPECT_EQ(value->Text(), "ON");
    EXPECT_EQ(value->Color(), Switch::kOnColor);
    // The last choice made through the panel was InActive; stepping on from that would give
    // Active. Ending on InActive proves that the tap starts from the mode the ad manager holds.
    TapPanel("DebugRoot/AdMode");  // steps on from the real mode, not the one last chosen here
    EXPECT_EQ(ads->Mode(), Mode::InActive);
}

}  // namespace
