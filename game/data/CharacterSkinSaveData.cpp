/*
 * Keeps the selected skin and the owned skins in the preference store and fills in defaults from
 * the master data. The selected id is a plain integer, while the owned list goes through
 * ExtendedPreferences as encoded text, so only loading the list can return an error.
 * AddDefaultData joins the two and needs the skin master data loaded beforehand.
 */
#include "game/data/CharacterSkinSaveData.h"

#include "engine/engine/Engine.h"
#include "game/data/CharacterSkinMasterData.h"
#include "game/data/ExtendedPreferences.h"
#include "game/data/MasterDataManager.h"

#include <algorithm>

namespace game {

namespace {

engine::PreferenceStore& Store() { return engine::Engine::Current().Preferences(); }

// Ids of the free skins, in master-data order, that the owned list does not hold yet.
std::vector<std::int32_t> UnownedFreeSkinIds(const std::vector<std::int32_t>& owned) {
    std::vector<std::int32_t> ids;
    for (const auto& skin : MasterDataManager::GetData<CharacterSkinMasterData>()) {
        if (skin->Price() != 0) continue;
        if (std::find(owned.begin(), owned.end(), skin->Id()) != owned.end()) continue;
        ids.push_back(skin->Id());
    }
    return ids;
}

}  // namespace

void CharacterSkinSaveData::SaveSelectCharacterSkinId(std::int32_t characterSkinId) {
    Store().SetInt(KeySelectCharacterSkinId, characterSkinId);
}

std::int32_t CharacterSkinSaveData::LoadSelectCharacterSkinId() { return Store().GetInt(KeySelectCharacterSkinId, 0); }

void CharacterSkinSaveData::SaveUserCharacterSkinIdList(const std::vector<std::int32_t>& characterSkinIdList) {
    ExtendedPreferences::SetList(KeyUserCharacterSkinIdList, characterSkinIdList);
}

engine::DecodeResult<std::vector<std::int32_t>> CharacterSkinSaveData::LoadUserCharacterSkinIdList() {
    return ExtendedPreferences::GetList<std::int32_t>(KeyUserCharacterSkinIdList);
}

std::optional<engine::DecodeError> CharacterSkinSaveData::AddDefaultData() {
    auto loaded = LoadUserCharacterSkinIdList();
    // Leaves before any write, so a list that does not decode is not replaced by one holding just
    // the free skins.
    if (!loaded) return loaded.Error();
    std::vector<std::int32_t> owned = std::move(loaded).Value();

    const std::vector<std::int32_t> granted = UnownedFreeSkinIds(owned);
    // With 5 owned and free skins 1 and 2, the saved list becomes 5, 1, 2, and skin 1 is selected
    // if none was.
    owned.insert(owned.end(), granted.begin(), granted.end());
    SaveUserCharacterSkinIdList(owned);

    if (LoadSelectCharacterSkinId() != 0) return std::nullopt;
    // Sorted only after saving, so the stored list keeps the order in which skins were added.
    std::sort(owned.begin(), owned.end());
    SaveSelectCharacterSkinId(owned.empty() ? 0 : owned.front());
    return std::nullopt;
}

}  // namespace game
