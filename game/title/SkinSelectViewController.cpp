/*
 * Connects the skin view to its neighbours: Initialize passes on to the skin list, and the close
 * button asks the title manager for the start view. Either step is skipped when its target is
 * absent.
 */
#include "game/title/SkinSelectViewController.h"

#include "game/title/CharacterSelectController.h"
#include "game/title/TitleManager.h"

namespace game {

void SkinSelectViewController::Describe(engine::ComponentDescriptor<SkinSelectViewController>& d) {
    d.Field("_characterSelectController", &SkinSelectViewController::_characterSelectController)
        .Operation("OnClickCloseButton", &SkinSelectViewController::OnClickCloseButton);
}

void SkinSelectViewController::Initialize() {
    if (CharacterSelectController* list = _characterSelectController.Get()) list->Initialize();
}

void SkinSelectViewController::OnClickCloseButton() {
    if (TitleManager* title = TitleManager::Instance()) title->ChangeView(TitleViewType::Start);
}

}  // namespace game
