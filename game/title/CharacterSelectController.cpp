/*
 * Builds the skin list from the master data and the saved ownership, then keeps icon, saved id and
 * preview in step. Initialize sorts the records, creates a node for each and gives it a callback
 * into ChangeSkin. The saved selection goes through ChangeSkin as well, so both routes update the
 * same state.
 */
#include "game/title/CharacterSelectController.h"

#include <algorithm>

#include "engine/engine/Engine.h"
#include "game/data/CharacterSkinSaveData.h"
#include "game/data/MasterDataManager.h"
#include "game/title/CharacterSkinNodeController.h"
#include "game/title/CharacterSpriteLoader.h"

namespace game {

void CharacterSelectController::SortForList(std::vector<std::shared_ptr<CharacterSkinMasterData>>& records) {
    // Comparing ids on equal prices gives a fixed order: (price 100, id 2), (0, 3), (0, 1) becomes
    // ids 1, 3, 2.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return a->Price() != b->Price() ? a->Price() < b->Price() : a->Id() < b->Id();
    });
}

void CharacterSelectController::Initialize() {
    auto owned = CharacterSkinSaveData::LoadUserCharacterSkinIdList();
    if (!owned) engine::Log::Error(owned.Error().message);
    // When the owned ids cannot be loaded, the list is still built, with every skin marked as not
    // owned.
    std::vector<std::int32_t> ownedIds = owned ? owned.Value() : std::vector<std::int32_t>{};
    auto records = MasterDataManager::GetData<CharacterSkinMasterData>();
    SortForList(records);

    // The callback is handed to the nodes, so it holds a handle and does nothing once this
    // controller is gone.
    engine::Handle<CharacterSelectController> self(this);
    auto changeSkin = [self](const std::shared_ptr<const CharacterSkinMasterData>& record) {
        if (CharacterSelectController* list = self.Get()) list->ChangeSkin(record);
    };
    engine::SceneObject* root = _nodeRoot ? &_nodeRoot->Owner() : nullptr;
    for (const auto& record : records) {
        bool isOwned = std::find(ownedIds.begin(), ownedIds.end(), record->Id()) != ownedIds.end();
        engine::SceneObject* object =
            _nodeTemplate ? engine::Engine::Current().Instantiate(*_nodeTemplate, root) : nullptr;
        auto* node = object ? object->GetComponent<CharacterSkinNodeController>() : nullptr;
        // A record without a usable node is passed over, so _nodeList can be shorter than records
        // and its positions need not match.
        if (node == nullptr) continue;
        node->Initialize(record, isOwned, changeSkin);
        _nodeList.emplace_back(node);
    }

    std::int32_t selected = CharacterSkinSaveData::LoadSelectCharacterSkinId();
    auto match = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->Id() == selected; });
    if (match != records.end()) {
        ChangeSkin(*match);
        return;
    }
    for (auto& node : _nodeList) {
        if (node) node->SetActiveSelectIcon(false);
    }
}

void CharacterSelectController::ChangeSkin(const std::shared_ptr<const CharacterSkinMasterData>& record) {
    for (auto& node : _nodeList) {
        // Compares addresses, not ids: the record must be the very object a node holds, as an
        // equal copy would light no icon.
        if (node) node->SetActiveSelectIcon(node->CharacterSkinMasterData().get() == record.get());
    }
    // Saved before the sprites are loaded, so a missing picture does not lose the selection. The
    // record must not be null here.
    CharacterSkinSaveData::SaveSelectCharacterSkinId(record->Id());
    auto sprites = CharacterSpriteLoader::LoadSpriteList(record->Id(), kPreviewAnimation, 1);
    if (sprites.empty()) {
        // The content ships a sheet per skin; without one the preview keeps the last picture.
        engine::Log::ErrorFormat(kNoSpriteFormat,
                                 CharacterSpriteLoader::SpritePath(record->Id(), kPreviewAnimation, 1));
        return;
    }
    if (engine::Image* preview = _playerSpriteRenderer.Get()) preview->SetSprite(sprites.front());
}

}  // namespace game
