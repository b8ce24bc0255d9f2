/*
 * Checks the save data classes against the raw preference store: the key and stored form of each
 * value, the default for an absent key, and the granting of default skins. Saving writes to the
 * store at once, so a test can look there straight after the call. AddDefaultData combines the
 * loaded skin master data with the saved list of owned ids, so its tests load a small CSV first,
 * except the one that checks what happens without it.
 */
#include "DataTestFixture.h"

#include "engine/serialization/Base64.h"
#include "engine/serialization/NrbfCollections.h"
#include "game/data/CharacterSkinSaveData.h"
#include "game/data/ExtendedPreferences.h"
#include "game/data/GamePlayingData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/StandardSaveData.h"

using game::CharacterSkinSaveData;
using game::StandardSaveData;

class SaveDataTest : public DataTest {
protected:
    // Takes the rows without their header, which it adds itself. The file has to be written before
    // Initialize runs, because that is when it is read.
    void LoadSkins(const std::string& rows) {
        WriteCsv("CharacterSkin", "id,price\n" + rows);
        Engine();
        ASSERT_TRUE(game::MasterDataManager::Initialize());
    }
};

TEST_F(SaveDataTest, FreshInstallGivesEveryDefault) {
    Engine();
    // The stage starts at 1, while the other numbers start at 0.
    EXPECT_EQ(StandardSaveData::LoadStageId(), 1);
    EXPECT_EQ(StandardSaveData::LoadPoint(), 0);
    EXPECT_FALSE(StandardSaveData::LoadIsTutorial());
    EXPECT_EQ(StandardSaveData::LoadOfflineElapsedTime().Value().Ticks(), 0);
    EXPECT_EQ(StandardSaveData::LoadQuitDateTime().Value().Ticks(), 0);
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 0);
    EXPECT_TRUE(CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value().empty());
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(SaveDataTest, EachValueIsWrittenUnderItsKeyAtOnce) {
    Engine();
    StandardSaveData::SaveStageId(4);
    StandardSaveData::SavePoint(250);
    StandardSaveData::SaveIsTutorial(true);
    StandardSaveData::SaveOfflineElapsedTime(engine::TimeSpan::FromSeconds(90));
    StandardSaveData::SaveQuitDateTime(engine::DateTime::FromCivil(2026, 1, 2, 3, 4, 5));
    CharacterSkinSaveData::SaveSelectCharacterSkinId(7);
    CharacterSkinSaveData::SaveUserCharacterSkinIdList({3, 1});
    EXPECT_EQ(Store().GetInt("stage_id"), 4);
    EXPECT_EQ(Store().GetInt("point"), 250);
    // The flag is stored as an integer, 1 or 0, whereas the two time values are stored as texts.
    EXPECT_EQ(Store().GetInt("is_tutorial"), 1);
    EXPECT_EQ(Store().GetString("offline_elapsed_time"), "00:01:30");
    EXPECT_EQ(Store().GetString("quit_date_time"), "01/02/2026 03:04:05");
    EXPECT_EQ(Store().GetInt("select_character_skin_id"), 7);
    // The expected text is built with the same serializer, so this checks the key and the order of
    // the ids and leaves the byte format to other tests.
    EXPECT_EQ(Store().GetString("user_character_skin_id_list"),
              game::ExtendedPreferences::Serialize(std::vector<std::int32_t>{3, 1}));
    // False is written as 0; the key is not removed.
    StandardSaveData::SaveIsTutorial(false);
    EXPECT_EQ(Store().GetInt("is_tutorial"), 0);
}

TEST_F(SaveDataTest, TutorialFlagIsTrueOnlyForAStoredOne) {
    Engine();
    // Only exactly 1 counts as true. Other values, such as 2 and -1, read as false even though
    // they are not zero.
    for (const auto& [stored, expected] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
        Store().SetInt("is_tutorial", stored);
        EXPECT_EQ(StandardSaveData::LoadIsTutorial(), expected) << stored;
    }
}

TEST_F(SaveDataTest, DeleteOfflineDataRemovesBothOfflineKeysOnly) {
    Engine();
    StandardSaveData::SaveOfflineElapsedTime(engine::TimeSpan::FromSeconds(1));
    StandardSaveData::SaveQuitDateTime(engine::DateTime::FromCivil(2026, 1, 1, 0, 0, 0));
    StandardSaveData::SavePoint(3);
    StandardSaveData::DeleteOfflineData();
    // Comparing the whole list of keys shows both that the two offline keys are gone and that the
    // point is still there.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"point"}));
}

TEST_F(SaveDataTest, AddDefaultDataGrantsFreeSkinsInMasterOrderAndSelectsTheLowest) {
    // Skins 3 and 1 are free and 2 costs 500. The list keeps the order of the rows, 3 then 1, but
    // the selection is the lowest id, 1, not the first one granted.
    LoadSkins("3,0\n1,0\n2,500\n");
    // An empty optional means success; otherwise it holds the decoding error.
    EXPECT_FALSE(CharacterSkinSaveData::AddDefaultData().has_value());
    EXPECT_EQ(CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value(), (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 1);

}

TEST_F(SaveDataTest, AddDefaultDataRunAgainReSavesTheUnchangedList) {
    LoadSkins("3,0\n1,0\n2,500\n");
    EXPECT_FALSE(CharacterSkinSaveData::AddDefaultData().has_value());
    // The same list stored in another shape (a larger backing array, more changes) reads equal,
    // so only a save can turn it back into the standard text.
    const auto otherShape = engine::nrbf::WriteInt32List(std::vector<std::int32_t>{3, 1}, {.capacity = 16, .version = 9});
    Store().SetString("user_character_skin_id_list", engine::Base64::Encode(otherShape.WholeBuffer()));
    // Confirms the premise before going on: the list must decode to the same ids from this text,
    // or the comparison after the second run would prove nothing.
    ASSERT_EQ(CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value(), (std::vector<std::int32_t>{3, 1}));

    EXPECT_FALSE(CharacterSkinSaveData::AddDefaultData().has_value());
    EXPECT_EQ(Store().GetString("user_character_skin_id_list"),
              game::ExtendedPreferences::Serialize(std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 1);
}

TEST_F(SaveDataTest, AddDefaultDataKeepsASavedSelectionAndAppendsNewlyFreeSkins) {
    LoadSkins("3,0\n1,0\n2,0\n");
    // Of the free skins 3, 1 and 2, the first is already owned, so only 1 and 2 are added at the
    // end. The saved 5 is not in the master data and stays all the same.
    CharacterSkinSaveData::SaveUserCharacterSkinIdList({5, 3});
    CharacterSkinSaveData::SaveSelectCharacterSkinId(9);  // not owned: still kept
    EXPECT_FALSE(CharacterSkinSaveData::AddDefaultData().has_value());
    EXPECT_EQ(CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value(), (std::vector<std::int32_t>{5, 3, 1, 2}));
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 9);
}

TEST_F(SaveDataTest, AddDefaultDataWithNoFreeSkinSavesAnEmptyListAndNoSelection) {
    LoadSkins("1,100\n");
    EXPECT_FALSE(CharacterSkinSaveData::AddDefaultData().has_value());
    // Having the key shows that an empty list was really saved, since an absent key would also
    // read as empty.
    EXPECT_TRUE(Store().HasKey("user_character_skin_id_list"));
    EXPECT_TRUE(CharacterSkinSaveData::LoadUserCharacterSkinIdList().Value().empty());
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 0);
}

TEST_F(SaveDataTest, AddDefaultDataStopsOnADamagedListAndSavesNothing) {
    LoadSkins("1,0\n");
    // The ids behind a damaged text are unknown, so saving a default list over it would destroy
    // what may still be recoverable.
    Store().SetString("user_character_skin_id_list", "not base64 at all");
    auto error = CharacterSkinSaveData::AddDefaultData();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, engine::DecodeError::Kind::BadBase64);
    EXPECT_EQ(Store().GetString("user_character_skin_id_list"), "not base64 at all");
    // Skin 1 is free and would have been selected, so the missing key shows that the method
    // stopped before that step.
    EXPECT_FALSE(Store().HasKey("select_character_skin_id"));
}

TEST_F(SaveDataTest, AddDefaultDataWithoutSkinMasterDataFailsAndSavesNothing) {
    Engine();
    // Missing master data is thrown, while a damaged list comes back as a returned error, so
    // callers have to handle both.
    EXPECT_THROW((void)CharacterSkinSaveData::AddDefaultData(), game::MasterDataError);
    EXPECT_TRUE(Store().Keys().empty());
}

TEST_F(SaveDataTest, SaveDataManagerDeletesEveryKey) {
    Engine();
    StandardSaveData::SavePoint(1);
    // No save data class uses this key, so its removal shows that the whole store is cleared and
    // not just the known keys.
    Store().SetString("other", "x");
    EXPECT_TRUE(game::SaveDataManager::Save());
    EXPECT_TRUE(game::SaveDataManager::DeleteAll());
    EXPECT_TRUE(Store().Keys().empty());
}

TEST(GamePlayingData, PropertiesStartAtZeroAndHoldWhatIsSet) {
    EXPECT_EQ(game::GamePlayingData::InGamePlayCount(), 0);
    EXPECT_EQ(game::GamePlayingData::MusicSelectScrollPositionY(), 0.0f);
    game::GamePlayingData::SetInGamePlayCount(3);
    game::GamePlayingData::SetMusicSelectScrollPositionY(1.5f);
    EXPECT_EQ(game::GamePlayingData::InGamePlayCount(), 3);
    EXPECT_EQ(game::GamePlayingData::MusicSelectScrollPositionY(), 1.5f);
    // The values are static and outlast the test, so they are put back to zero for whatever runs
    // next in the process.
    game::GamePlayingData::SetInGamePlayCount(0);
    game::GamePlayingData::SetMusicSelectScrollPositionY(0.0f);
}
