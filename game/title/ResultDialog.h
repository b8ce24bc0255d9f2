#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/tasks/FrameTask.h"
#include "engine/ui/TextLabel.h"
#include "game/title/DialogBase.h"
#include "game/title/ResultDialogArgument.h"

namespace game {

// The result of a stage with a bonus offer: Yes shows a rewarded video and, once the reward
// comes, writes the point balance back and closes (it stays open when no video can be shown);
// No shows an interstitial, if any, writes the balance back and closes. The bonus amount is not
// settled, so the balance is written back unchanged. Nothing in the game's flow opens it.
class ResultDialog : public DialogBase {
public:
    static constexpr const char* kRewardPlacement = "Level_Complete";
    static constexpr const char* kInterstitialPlacement = "DefaultInterstitial";

    static void Describe(engine::ComponentDescriptor<ResultDialog>& d) {
        DescribeBase(d)
            .Field("_pointCountText", &ResultDialog::_pointCountText)
            .Operation("OnClickYesButton", &ResultDialog::OnClickYesButton)
            .Operation("OnClickNoButton", &ResultDialog::OnClickNoButton);
    }

    void Initialize(DialogArgument argumentBase) override;
    // Runs the argument's close action, if any.
    void OnCloseEvent() override;

    void OnClickYesButton();
    void OnClickNoButton();
    engine::FrameTask CloseAfterInterstitialRoutine();

private:
    void GrantAndClose();

    engine::Handle<engine::TextLabel> _pointCountText;  // not written by code
    std::shared_ptr<ResultDialogArgument> _dialogArg;
};

}  // namespace game
