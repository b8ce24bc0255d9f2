#pragma once

#include "engine/serialization/DecodeResult.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

class SavedValueTable;

// The selected skin and the skins the player owns.
class CharacterSkinSaveData {
public:
    static void SaveSelectCharacterSkinId(std::int32_t characterSkinId);
    static std::int32_t LoadSelectCharacterSkinId();  // absent: 0 (none chosen)

    // The owned ids in the order they were added.
    static void SaveUserCharacterSkinIdList(const std::vector<std::int32_t>& characterSkinIdList);
    static engine::DecodeResult<std::vector<std::int32_t>> LoadUserCharacterSkinIdList();  // absent: empty

    // Grants every free skin not yet owned (master-data order, appended and saved even when
    // nothing is new), then, when no skin is selected, selects the lowest owned id (0 when
    // none). Returns the owned list's decoding error, with nothing saved, when it does not
    // decode; throws MasterDataError, with nothing saved, when no skin master data is loaded.
    [[nodiscard]] static std::optional<engine::DecodeError> AddDefaultData();

private:
    friend class SavedValueTable;

    static constexpr const char* KeySelectCharacterSkinId = "select_character_skin_id";
    static constexpr const char* KeyUserCharacterSkinIdList = "user_character_skin_id_list";
};

}  // namespace game
