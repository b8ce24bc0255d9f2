/*
 * Checks two plain rules of the character screen without an engine: the order of skins in the
 * list, and the asset path built from an id, a state name and a variation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/title/CharacterSelectController.h"
#include "game/title/CharacterSpriteLoader.h"

namespace {

std::vector<int> SortedIds(const std::vector<std::pair<int, int>>& idAndPrice) {
    std::vector<std::shared_ptr<game::CharacterSkinMasterData>> records;
    for (auto [id, price] : idAndPrice) {
        auto record = std::make_shared<game::CharacterSkinMasterData>();
        record->SetId(id);
        record->SetPrice(price);
        records.push_back(record);
    }
    // Sorts the vector in place, so the ids are read back from the same records.
    game::CharacterSelectController::SortForList(records);
    std::vector<int> ids;
    for (const auto& record : records) ids.push_back(record->Id());
    return ids;
}

TEST(SkinListOrder, SkinsAreListedByPriceThenById) {
    struct Case {
        std::vector<std::pair<int, int>> idAndPrice;
        std::vector<int> expected;
    };
    // In the second case 9 comes before 2 at the same price. A sort by price alone that kept ties
    // in input order would give 5, 9, 2 and fail.
    const Case cases[] = {
        {{{1, 0}, {2, 300}, {3, 0}, {4, 300}}, {1, 3, 2, 4}},
        {{{9, 500}, {2, 500}, {5, 100}}, {5, 2, 9}},
        {{{3, 0}}, {3}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SortedIds(c.idAndPrice), c.expected);
}

TEST(CharacterSpriteLoader, SpritePathsZeroFillTheIdAndVariationToTwoDigits) {
    EXPECT_EQ(game::CharacterSpriteLoader::SpritePath(3, "Idle", 1), "Character/Character_03/chara_03_Idle_01");
    EXPECT_EQ(game::CharacterSpriteLoader::SpritePath(12, "idle", 10), "Character/Character_12/chara_12_idle_10");
    // Two digits are a minimum: 123 is neither cut nor padded.
    EXPECT_EQ(game::CharacterSpriteLoader::SpritePath(123, "Run", 2), "Character/Character_123/chara_123_Run_02");
}

}  // namespace
