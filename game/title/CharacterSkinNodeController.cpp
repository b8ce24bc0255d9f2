/*
 * Shows one skin as a thumbnail and routes a tap to selection, purchase or the not-enough-points
 * dialog. Initialize has to come first, because it stores the record, the owned flag and the
 * callback that later taps use. A purchase leaves through the dialog and returns through
 * OnPurchased, which saves the skin's id, marks the node as owned and selects the skin by the same
 * ChangeSkin path as a plain tap.
 */
#include "game/title/CharacterSkinNodeController.h"

#include "engine/core/Log.h"
#include "game/data/CharacterSkinSaveData.h"
#include "game/data/StandardSaveData.h"
#include "game/title/CharacterSpriteLoader.h"
#include "game/title/DialogManager.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "game/title/ThumbnailController.h"
#include "game/title/TitleManager.h"

namespace game {

void CharacterSkinNodeController::Initialize(
    std::shared_ptr<const game::CharacterSkinMasterData> characterSkinMasterData, bool isReleased,
    ChangeSkinAction changeSkinAction) {
    m_record = std::move(characterSkinMasterData);
    _isReleased = isReleased;
    _changeSkinAction = std::move(changeSkinAction);
    _thumbnailData = CreateThumbnailData();
    if (ThumbnailController* thumbnail = _thumbnailController.Get()) {
        thumbnail->Initialize(*_thumbnailData);
        thumbnail->SetActivePriceObject(!isReleased);
    }
}

std::shared_ptr<ThumbnailData> CharacterSkinNodeController::CreateThumbnailData() const {
    // Only the first sprite of variation 1 is used; without one the data holds a null sprite but
    // still carries the price.
    auto sprites = CharacterSpriteLoader::LoadSpriteList(m_record->Id(), kThumbnailAnimation, 1);
    return std::make_shared<ThumbnailData>(sprites.empty() ? nullptr : sprites.front(), glm::vec2(kThumbnailSize),
                                           m_record->Price());
}

void CharacterSkinNodeController::OnClickButton() {
    // The record and the thumbnail data are set together in Initialize, so this check also covers
    // the price read below.
    if (!m_record) return;
    if (_isReleased) {
        ChangeSkin();
    } else if (StandardSaveData::LoadPoint() < _thumbnailData->Price) {
        CreateNoPointDialog();
    } else {
        CreatePurchaseDialog();
    }
}

void CharacterSkinNodeController::ChangeSkin() {
    // The copy keeps the callable alive during the call, even if it replaces the stored action or
    // destroys this node.
    ChangeSkinAction changeSkin = _changeSkinAction;
    if (changeSkin) changeSkin(m_record);
}

void CharacterSkinNodeController::SetActiveSelectIcon(bool isActive) {
    if (engine::SceneObject* icon = _selectIconObject.Get()) icon->SetActive(isActive);
}

void CharacterSkinNodeController::CreatePurchaseDialog() {
    // The dialog may outlast this node, so the callback holds a handle and does nothing once the
    // node is gone.
    engine::Handle<CharacterSkinNodeController> self(this);
    auto purchased = [self] {
        if (CharacterSkinNodeController* node = self.Get()) node->OnPurchased();
    };
    if (DialogManager* dialogs = DialogManager::Instance()) {
        dialogs->Open<PurchaseDialog>(std::make_shared<PurchaseDialogArgument>(_thumbnailData, purchased));
    }
}

void CharacterSkinNodeController::CreateNoPointDialog() {
    if (DialogManager* dialogs = DialogManager::Instance()) dialogs->Open<NoPointDialog>(nullptr);
}

void CharacterSkinNodeController::OnPurchased() {
    auto owned = CharacterSkinSaveData::LoadUserCharacterSkinIdList();
    if (!owned) {
        // Saving over a list that cannot be read would lose the skins in it.
        engine::Log::Error(owned.Error().message);
        return;
    }
    std::vector<std::int32_t> ids = owned.Value();
    ids.push_back(m_record->Id());
    CharacterSkinSaveData::SaveUserCharacterSkinIdList(ids);
    _isReleased = true;
    if (TitleManager* title = TitleManager::Instance()) title->UpdatePointCount();
    if (ThumbnailController* thumbnail = _thumbnailController.Get()) thumbnail->SetActivePriceObject(false);
    ChangeSkin();
}

}  // namespace game
