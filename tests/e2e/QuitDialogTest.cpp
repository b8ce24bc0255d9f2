// The back key, the quit dialog and the filter behind dialogs, in real visits of the game.
#include <gtest/gtest.h>

#include "engine/serialization/DateTime.h"
#include "game/data/StandardSaveData.h"
#include "game/scenes/SceneTransitionManager.h"
#include "game/title/ApplicationQuitDialog.h"
#include "game/title/ContinueDialog.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "game/title/ResultDialog.h"
#include "support/DialogSession.h"

namespace {

using testing_support::States;

// Adds to the dialog session a way into the driving state and two queries. The tests hold the car
// position and the game clock against each other to show whether time stands or runs.
class QuitDialogTest : public testing_support::DialogSession {
protected:
    // A failed ASSERT_TRUE returns only from this helper, so the failure is recorded but the
    // calling test goes on.
    void StartDriving() {
        WaitForTitle();
        Tap("TitleRoot/StartButton");
        ASSERT_TRUE(InState(States::InGame));
        RunSeconds(0.5);
    }
    glm::vec3 CarPosition() { return engine->Scenes().FindFirst<game::CarUserControl>()->Node().Position(); }
    // Looks at the top dialog only, so a quit dialog lying under another one counts as not open.
    // The first operand keeps an empty dialog stack from being dereferenced.
    bool QuitDialogOpen() { return TopDialog() && TopDialog()->GetComponent<game::ApplicationQuitDialog>(); }
};

TEST_F(QuitDialogTest, BackPressedTwiceWhileDrivingOpensOneQuitDialogAndTimeStopsUntilNo) {
    StartDriving();
    PressBack();
    PressBack();
    EXPECT_EQ(Dialogs().OpenCount(), 1);
    ASSERT_TRUE(QuitDialogOpen());
    EXPECT_TRUE(FilterOn());
    EXPECT_EQ(TimeScale(), 0.0f);
    // Both values are taken after the dialog opened. With the time scale at zero, nothing may be
    // added to them, which is why the checks below ask for exact equality.
    glm::vec3 stopped = CarPosition();
    double gameTime = engine->Clock().Time();
    // The wait is counted in frames, because game time stands still here and could not measure it.
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_EQ(CarPosition(), stopped);
    EXPECT_EQ(engine->Clock().Time(), gameTime);

    TapDialogButton("Panel/NoButton");
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_FALSE(FilterOn());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(InState(States::InGame));
    RunSeconds(0.2);
    EXPECT_GT(engine->Clock().Time(), gameTime);

    PressBack();  // the watcher is open again after No
    EXPECT_TRUE(QuitDialogOpen());
    EXPECT_EQ(Dialogs().OpenCount(), 1);
}

// The pause belongs to the dialog and not to driving: time must also stop and resume in the Title
// state, and No must leave that state as it was.
TEST_F(QuitDialogTest, NoOutsideDrivingResumesAtTimeScaleOne) {
    WaitForTitle();  // the in-game flow's Title state
    PressBack();
    EXPECT_EQ(TimeScale(), 0.0f);
    TapDialogButton("Panel/NoButton");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(InState(States::Title));
}

TEST_F(QuitDialogTest, YesQuitsInOrderAndStoresTheLocalQuitTime) {
    WaitForTitle();
    // Turned on first, so that finding it off after Yes shows that the quit turned it off.
    engine->App().SetRunInBackground(true);
    PressBack();
    // Lower bound for the stored time. It is cut to the whole second below, because a tap at
    // 12:00:05.7 may be stored as 12:00:05, which is earlier than this value.
    engine::DateTime before = engine::DateTime::Now();
    TapDialogButton("Panel/YesButton");
    EXPECT_TRUE(engine->App().IsQuitRequested());
    EXPECT_FALSE(engine->App().RunInBackground());
    EXPECT_FALSE(engine->Preferences().HasKey("quit_date_time"));  // written by the orderly quit itself
    // Yes only requests the quit. The time is written during the shutdown, so the load below has
    // to come after it.
    engine->Shutdown();

    auto quitTime = game::StandardSaveData::LoadQuitDateTime();
    ASSERT_TRUE(quitTime.HasValue());
    // Stored to the whole second.
    EXPECT_GE(quitTime.Value().Ticks(), before.Ticks() - before.Ticks() % engine::DateTime::kTicksPerSecond);
    // Cutting to the second can only lower the stored time, so the upper bound needs no rounding.
    EXPECT_LE(quitTime.Value().Ticks(), engine::DateTime::Now().Ticks());
}

TEST_F(QuitDialogTest, ASceneLoadRemovesTheQuitDialogWithoutItsCloseActionAndTheNextSceneRuns) {
    StartDriving();
    PressBack();
    // Handles turn false once their object is destroyed, so they can still be asked after the
    // scene is gone, when plain pointers would dangle.
    engine::Handle<game::AndroidBackKeyManager> watcher(engine->Scenes().FindFirst<game::AndroidBackKeyManager>());
    engine::Handle<engine::SceneObject> dialog(TopDialog());
    // The dialog count and the filter change within this call, while the old watcher lives on
    // until the next frame. Its flag therefore has to be read before that frame runs.
    game::SceneTransitionManager::Instance()->Load(game::SceneBuildIndex::InGameScene, nullptr);
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_FALSE(FilterOn());
    EXPECT_TRUE(watcher->IsDialogOpen());  // the close action did not run
    engine->RunFrame();
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(watcher);  // the old visit's watcher went with its scene

    // Time runs again, so the new visit sets up and its own watcher answers the back key.
    EXPECT_EQ(TimeScale(), 1.0f);
    WaitForTitle();
    PressBack();
    EXPECT_TRUE(QuitDialogOpen());
}

// Removal skips the close action, so the watcher still believes its dialog is open and ignores the
// key. Only a new watcher, as a scene load brings, answers again.
TEST_F(QuitDialogTest, AfterItsDialogWasRemovedWithoutClosingAWatcherOpensNoOtherQuitDialog) {
    WaitForTitle();
    PressBack();
    Dialogs().RemoveAll();  // what every scene load does first
    engine->RunFrame();
    // Several presses, so that a watcher which swallowed just one of them would be noticed.
    for (int press = 0; press < 3; ++press) PressBack();
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_FALSE(FilterOn());
}

TEST_F(QuitDialogTest, TwoDialogsOpenAndCloseInEitherOrderWithTheFilterOnExactlyWhileOneIsOpen) {
    WaitForTitle();
    // Both orders run in the same session, so the second pass also checks that the first left the
    // filter off and no dialog open.
    for (bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "first closes first" : "second closes first");
        EXPECT_FALSE(FilterOn());
        game::DialogBase* first = Dialogs().Open<game::NoPointDialog>(nullptr);
        EXPECT_TRUE(FilterOn());
        auto thumbnail = std::make_shared<game::ThumbnailData>(nullptr, glm::vec2(96.0f), 300);
        game::DialogBase* second =
            Dialogs().Open<game::PurchaseDialog>(std::make_shared<game::PurchaseDialogArgument>(thumbnail, [] {}));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Dialogs().OpenCount(), 2);
        Dialogs().Close(firstClosesFirst ? *first : *second);
        // One dialog is still open, whichever was closed, so the filter must not go off with the
        // first close.
        EXPECT_TRUE(FilterOn());
        Dialogs().Close(firstClosesFirst ? *second : *first);
        EXPECT_FALSE(FilterOn());
        EXPECT_EQ(Dialogs().OpenCount(), 0);
        engine->RunFrame();
    }
}

TEST_F(QuitDialogTest, EveryDialogGrowsInWithItsShowAnimationAlsoWhileTimeStands) {
    WaitForTitle();
    auto thumbnail = std::make_shared<game::ThumbnailData>(nullptr, glm::vec2(96.0f), 100);
    // Each entry is a function, so that a dialog is created in its own pass of the loop and its
    // first frame can be observed.
    std::vector<std::function<game::DialogBase*()>> opens = {
        [&] {
            return Dialogs().Open<game::ApplicationQuitDialog>(std::make_shared<game::ApplicationQuitDialogArgument>());
        },
        [&] { return Dialogs().Open<game::ContinueDialog>(nullptr); },
        [&] {
            return Dialogs().Open<game::PurchaseDialog>(
                std::make_shared<game::PurchaseDialogArgument>(thumbnail, [] {}));
        },
        [&] { return Dialogs().Open<game::NoPointDialog>(nullptr); },
        [&] { return Dialogs().Open<game::ResultDialog>(std::make_shared<game::ResultDialogArgument>()); },
    };
    // With scaled time at zero from the start, the panels can only grow if their animation runs on
    // something other than game time.
    engine->Clock().SetTimeScale(0.0f);
    for (std::size_t i = 0; i < opens.size(); ++i) {
        SCOPED_TRACE(i);
        game::DialogBase* dialog = opens[i]();
        ASSERT_NE(dialog, nullptr);
        engine::Handle<engine::SceneObject> panel(dialog->Owner().Find("Panel"));
        // After a single frame the panel must still be below full size, which shows that it grows
        // in and does not simply appear.
        engine->RunFrame();
        EXPECT_LT(panel->Node().LocalScale().x, 1.0f);
        for (int frame = 0; frame < 20; ++frame) engine->RunFrame();
        // The comparison is exact: the animation has to end on a scale of 1, not merely near it.
        EXPECT_EQ(panel->Node().LocalScale(), glm::vec3(1.0f));
    }
    // No dialog is closed in the loop, so the five lie on top of each other and opening one must
    // not remove those before it.
    EXPECT_EQ(Dialogs().OpenCount(), 5);
}

}  // namespace
