#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/tasks/FrameTask.h"
#include "game/title/DialogBase.h"

namespace game {

// "Continue?" after a miss: Yes shows a rewarded video and closes once the reward comes (it stays
// open when no video can be shown); No shows an interstitial, if any, then closes. Nothing in
// the game's flow opens it.
class ContinueDialog : public DialogBase {
public:
    static constexpr const char* kRewardPlacement = "Game_Over";
    static constexpr const char* kInterstitialPlacement = "DefaultInterstitial";

    static void Describe(engine::ComponentDescriptor<ContinueDialog>& d) {
        DescribeBase(d)
            .Operation("OnClickYesButton", &ContinueDialog::OnClickYesButton)
            .Operation("OnClickNoButton", &ContinueDialog::OnClickNoButton);
    }

    // The argument is not read.
    void Initialize(DialogArgument) override {}
    void OnCloseEvent() override {}

    void OnClickYesButton();
    void OnClickNoButton();
    engine::FrameTask CloseAfterInterstitialRoutine();

private:
    void CloseSelf();
};

}  // namespace game
