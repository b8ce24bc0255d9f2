// The continue and result dialogs in the real game, calling the real ad manager: the test ad
// agent shows its videos and interstitials, closed by taps on its close button.
#include <gtest/gtest.h>

#include "engine/platform/ads/AdAgent.h"
#include "game/ads/AdManager.h"
#include "game/data/StandardSaveData.h"
#include "game/title/ContinueDialog.h"
#include "game/title/ResultDialog.h"
#include "support/DialogSession.h"

namespace {

class AdDialogTest : public testing_support::DialogSession {
protected:
    engine::AdAgent& Agent() { return *engine->System<engine::AdAgent>(); }
    game::AdManager& Ads() { return *game::AdManager::Instance(); }
    // Waits until the test ad shows its close button, then taps it.
    void WatchTheAdToItsEnd() {
        ASSERT_TRUE(RunUntil([&] { return Agent().Overlay().IsCloseButtonReady(); }));
        TapObject(Agent().Overlay().CloseButton(), "the ad's close button");
        engine->RunFrame();
    }
    // Opens a dialog as the game would, and lets it show for a frame.
    template <typename T>
    void Open(game::DialogArgument argument = nullptr) {
        EXPECT_NE(Dialogs().Open<T>(std::move(argument)), nullptr);
        engine->RunFrame();
    }
};

TEST_F(AdDialogTest, ContinueYesClosesOnlyOnceTheRewardedVideoHasBeenWatched) {
    WaitForTitle();
    Open<game::ContinueDialog>();
    TapDialogButton("Panel/YesButton");
    EXPECT_TRUE(Ads().IsPlayingVideo());
    EXPECT_EQ(Dialogs().OpenCount(), 1);
    WatchTheAdToItsEnd();
    EXPECT_EQ(Dialogs().OpenCount(), 0);
    EXPECT_FALSE(FilterOn());
}

TEST_F(AdDialogTest, WithoutNetworkYesShowsNoVideoAndTheDialogsStayOpen) {
    WaitForTitle();
    engine->App().SetForcedReachability(engine::NetworkReachability::None);
    Open<game::ContinueDialog>();
    TapDialogButton("Panel/YesButton");
    Open<game::ResultDialog>();
    TapDialogButton("Panel/YesButton");
    RunSeconds(1.0);
    EXPECT_FALSE(Ads().IsPlayingVideo());
    EXPECT_EQ(Dialogs().OpenCount(), 2);
    EXPECT_FALSE(engine->Preferences().HasKey("point"));  // nothing written back
}

TEST_F(AdDialogTest, ContinueNoClosesAfterTheInterstitialWhetherOrNotOneIsShown) {
    WaitForTitle();
    for (auto mode : {game::AdvertisingMode::InActive, game::AdvertisingMode::Active}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Ads().SetMode(mode);
        Open<game::ContinueDialog>();
        TapDialogButton("Panel/NoButton");
        if (mode == game::AdvertisingMode::Active && Agent().Overlay().CloseButton() != nullptr) WatchTheAdToItsEnd();
        ASSERT_TRUE(RunUntil([&] { return Dialogs().OpenCount() == 0; }, 600));
        EXPECT_FALSE(FilterOn());
    }
}

TEST_F(AdDialogTest, ResultBothPathsWriteTheBalanceBackUnchangedAndRunTheCloseAction) {
    WaitForTitle();
    Ads().SetMode(game::AdvertisingMode::InActive);  // rewards at once, interstitials skipped
    for (const char* button : {"Panel/YesButton", "Panel/NoButton"}) {
        SCOPED_TRACE(button);
        engine->Preferences().DeleteKey("point");  // absent reads as 0; the write-back stores it
        int closed = 0;
        Open<game::ResultDialog>(std::make_shared<game::ResultDialogArgument>([&] { ++closed; }));
        TapDialogButton(button);
        ASSERT_TRUE(RunUntil([&] { return Dialogs().OpenCount() == 0; }, 60));
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(engine->Preferences().HasKey("point"));
        EXPECT_EQ(game::StandardSaveData::LoadPoint(), 0);
    }
}

}  // namespace
