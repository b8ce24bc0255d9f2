#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/ui/TextLabel.h"
#include "game/title/DialogBase.h"
#include "game/title/PurchaseDialogArgument.h"

namespace game {

class ThumbnailController;

// "Buy this skin?": the skin's thumbnail, the balance now and after buying. Yes pays and runs
// the purchase action; No closes it and buys nothing.
class PurchaseDialog : public DialogBase {
public:
    static void Describe(engine::ComponentDescriptor<PurchaseDialog>& d);

    void Initialize(DialogArgument argumentBase) override;
    void OnCloseEvent() override {}

    // Without a purchase action it does nothing and the dialog stays open.
    void OnClickYesButton();
    void OnClickNoButton();

private:
    engine::Handle<ThumbnailController> _thumbnailController;
    engine::Handle<engine::TextLabel> _beforePointText;
    engine::Handle<engine::TextLabel> _afterPointText;
    std::shared_ptr<PurchaseDialogArgument> _dialogArg;
};

}  // namespace game
