/*
 * Follows master data from CSV text to typed records. CsvManager splits text into rows;
 * MasterDataManager finds the record kind from each file's name and turns the rows after the
 * header into records. The loaded lists are static and outlive an engine, so they are cleared
 * wherever a test loads afresh. When a file is bad, LoadMasterData throws, while Initialize logs
 * the error and returns false.
 */
#include "DataTestFixture.h"

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "game/data/CharacterSkinMasterData.h"
#include "game/data/CsvManager.h"
#include "game/data/MasterDataFactoryTable.h"

using game::CharacterSkinMasterData;
using game::CsvManager;
using game::MasterDataManager;

namespace {
// Flattens the records to pairs of id and price so that they can be compared by value. Like
// GetData, it throws when the kind has not been loaded.
std::vector<std::pair<int, int>> Skins() {
    std::vector<std::pair<int, int>> skins;
    for (const auto& skin : MasterDataManager::GetData<CharacterSkinMasterData>()) skins.emplace_back(skin->Id(), skin->Price());
    return skins;
}
// Has no link to MasterData, which lets a test register a class that the loader cannot use as a
// record.
struct NotARecord {};
}  // namespace

class MasterDataTest : public DataTest {};

TEST(CsvManager, SplitsLinesAtEveryLineEndAndFieldsAtEveryComma) {
    using Rows = std::vector<CsvManager::Row>;
    // A line end closes a row and does not open another, so an empty text has no rows while a lone
    // line end has one row with one empty field. A carriage return followed by a line feed counts
    // as one end. Spaces are kept, and a comma at the end of a line adds an empty last field.
    const std::vector<std::pair<std::string, Rows>> cases = {
        {"", {}},
        {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"a\r\nb\rc\n", {{"a"}, {"b"}, {"c"}}},
        {"h\n\n x , y ,\n", {{"h"}, {""}, {" x ", " y ", ""}}},
        {"\n", {{""}}},
        {"a\r\n\r\n", {{"a"}, {""}}},
    };
    for (const auto& [text, rows] : cases) EXPECT_EQ(CsvManager::CreateRowDataList(text), rows) << text;
}

TEST(CsvManager, CreateCsvDropsEveryTrailingComma) {
    // Joining gives "a,1," and the comma at the end is then dropped. Splitting the result yields
    // two fields, so empty fields at the end do not survive a round trip, while one in the middle
    // does.
    EXPECT_EQ(CsvManager::CreateCsvOf("a", 1, ""), "a,1");
    EXPECT_EQ(CsvManager::CreateCsv({"x", "", "y"}), "x,,y");
    EXPECT_EQ(CsvManager::CreateCsv({}), "");
}

TEST_F(MasterDataTest, RowsAfterTheHeaderBecomeRecordsInOrder) {
    // The third record has a field too many, which is ignored, and the fourth has spaces around
    // its numbers, which the integer parser accepts although the splitter keeps them.
    WriteCsv("CharacterSkin", "id,price\n1,0\n2,300\n3,100,extra\n 4 , 50\n");
    Engine();
    ASSERT_TRUE(MasterDataManager::Initialize());
    EXPECT_EQ(Skins(), (std::vector<std::pair<int, int>>{{1, 0}, {2, 300}, {3, 100}, {4, 50}}));
    // Callers get their own list; the records are shared.
    auto first = MasterDataManager::GetData<CharacterSkinMasterData>();
    first.clear();
    EXPECT_EQ(MasterDataManager::GetData<CharacterSkinMasterData>().size(), 4u);
}

TEST_F(MasterDataTest, HeaderOnlyFileGivesAnEmptyList) {
    // The header has no line end after it, so it is the last line as well as the first.
    WriteCsv("CharacterSkin", "id,price");
    Engine();
    ASSERT_TRUE(MasterDataManager::Initialize());
    EXPECT_TRUE(MasterDataManager::GetData<CharacterSkinMasterData>().empty());
}

struct BadCsvCase {
    const char* name;
    std::string resource;
    std::string text;
    std::string error;
};

TEST_F(MasterDataTest, BadResourcesStopLoadingWithAnErrorNamingThem) {
    const std::vector<BadCsvCase> cases = {
        {"blank last line", "CharacterSkin", "id,price\n1,0\n\n", "Csv/CharacterSkin line 3: Id \"\" is not a 32-bit integer"},
        {"too few fields", "CharacterSkin", "id,price\n1\n", "Csv/CharacterSkin line 2: 1 fields, fewer than a CharacterSkinMasterData reads"},
        {"not an integer", "CharacterSkin", "id,price\n1,free\n", "Csv/CharacterSkin line 2: Price \"free\" is not a 32-bit integer"},
        {"unknown kind", "Weapon", "id\n1\n", "Csv/Weapon: no record kind is named WeaponMasterData"},
    };
    for (const auto& c : cases) {
        // The folder is emptied for each case because loading takes in whatever files it holds,
        // and one left from the case before would add its own error.
        std::filesystem::remove_all(m_root / "Resources" / "Csv");
        std::filesystem::create_directories(m_root / "Resources" / "Csv");
        WriteCsv(c.resource, c.text);
        m_engine.reset();
        MasterDataManager::Clear();
        Engine();
        engine::LogCapture log;
        EXPECT_THROW(MasterDataManager::LoadMasterData(), game::MasterDataError) << c.name;
        EXPECT_FALSE(MasterDataManager::Initialize()) << c.name;
        // The last logged text is shown on failure; the check for an empty log keeps back() from
        // being called on an empty list.
        EXPECT_TRUE(log.Contains(engine::LogKind::Error, c.error)) << c.name << ": " << (log.Messages().empty() ? "" : log.Messages().back().text);
    }
}

TEST_F(MasterDataTest, LoadingAKindTwiceIsRefused) {
    WriteCsv("CharacterSkin", "id,price\n1,0\n");
    Engine();
    ASSERT_TRUE(MasterDataManager::Initialize());
    engine::LogCapture log;
    EXPECT_FALSE(MasterDataManager::Initialize());
    EXPECT_TRUE(log.Contains(engine::LogKind::Error, "Csv/CharacterSkin: the kind CharacterSkinMasterData is already loaded"));
    // The refused second load leaves the first one's single record in place, neither doubled nor
    // dropped.
    EXPECT_EQ(Skins().size(), 1u);
}

TEST_F(MasterDataTest, AClassThatIsNotMasterDataIsReportedOncePerRow) {
    // The kind's name is the file's name with MasterData added, so NotARecord.csv looks up this
    // entry.
    game::MasterDataFactoryTable::Register<NotARecord>("NotARecordMasterData");
    WriteCsv("NotARecord", "h\n1\n2\n");
    Engine();
    engine::LogCapture log;
    // A class of the wrong type is logged but does not fail the load. The file has two rows after
    // its header, hence two errors.
    EXPECT_TRUE(MasterDataManager::Initialize());
    EXPECT_EQ(log.Count(engine::LogKind::Error, "NotARecordMasterData is not MasterData"), 2);
    // The table is shared by the whole process, so the entry is taken out again for the tests that
    // follow.
    game::MasterDataFactoryTable::Unregister("NotARecordMasterData");
}

TEST_F(MasterDataTest, AKindNeverLoadedIsAnError) {
    Engine();
    // This differs from a file with only a header, which counts as loaded and gives an empty list.
    EXPECT_THROW(MasterDataManager::GetData<CharacterSkinMasterData>(), game::MasterDataError);
}

TEST_F(MasterDataTest, ResourcesReadAsRowsAndAMissingOneGivesNothing) {
    WriteCsv("CharacterSkin", "id,price\n1,0\n");
    Engine();
    EXPECT_EQ(CsvManager::LoadFromResources("Csv/CharacterSkin"), (std::vector<CsvManager::Row>{{"id", "price"}, {"1", "0"}}));
    // A missing resource gives an empty optional, which a caller can tell from a file without
    // rows.
    EXPECT_FALSE(CsvManager::LoadFromResources("Csv/Missing").has_value());
}

TEST_F(MasterDataTest, DataFolderFilesAreReadFromTheDataFolderPathPlusCsv) {
    m_dataDir = m_root / "user";
    std::filesystem::create_directories(m_dataDir / "sub");
    std::ofstream(m_dataDir / "Skins.csv") << "id,price\n7,70\n";
    // This file and the Skins resource below are decoys with other contents, so reading the wrong
    // extension or the wrong folder would show up in the rows.
    std::ofstream(m_dataDir / "Skins.txt") << "not,this\n";
    std::ofstream(m_dataDir / "sub" / "Other.csv") << "a\n";
    WriteCsv("Skins", "nor,this\n");
    Engine();
    EXPECT_EQ(CsvManager::LoadFromDataFolder("Skins"), (std::vector<CsvManager::Row>{{"id", "price"}, {"7", "70"}}));
    EXPECT_EQ(CsvManager::LoadFromDataFolder("sub/Other"), (std::vector<CsvManager::Row>{{"a"}}));
    try {
        CsvManager::LoadFromDataFolder("Missing");
        // Reached only if nothing was thrown. A missing file here is an exception, unlike a
        // missing resource.
        ADD_FAILURE() << "a missing file read as rows";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find((m_dataDir / "Missing.csv").string()), std::string::npos) << error.what();
    }
}

TEST_F(MasterDataTest, OneKindInFilesOfTwoExtensionsIsRefusedNamingBoth) {
    // In the second pair .txt is named before .json, so the order in the message is not
    // alphabetical.
    const std::vector<std::pair<std::string, std::string>> cases = {{".csv", ".txt"}, {".txt", ".json"}};
    for (const auto& [first, second] : cases) {
        std::filesystem::remove_all(m_root / "Resources" / "Csv");
        std::filesystem::create_directories(m_root / "Resources" / "Csv");
        std::ofstream(m_root / "Resources" / "Csv" / ("CharacterSkin" + first)) << "id,price\n1,0\n";
        std::ofstream(m_root / "Resources" / "Csv" / ("CharacterSkin" + second)) << "id,price\n2,0\n";
        m_engine.reset();
        MasterDataManager::Clear();
        Engine();
        engine::LogCapture log;
        EXPECT_FALSE(MasterDataManager::Initialize()) << first << second;
        EXPECT_EQ(log.Texts(engine::LogKind::Error),
                  std::vector<std::string>{"Csv/CharacterSkin" + first + " and Csv/CharacterSkin" + second +
                                           " both hold the master data CharacterSkinMasterData"});
        // Neither file wins: the kind stays unloaded, so no record from either one can be read.
        EXPECT_THROW(MasterDataManager::GetData<CharacterSkinMasterData>(), game::MasterDataError) << first << second;
    }
}

TEST(ShippedMasterData, CharacterSkinHasAtLeastEightSkinsAndSomeFree) {
    // This test does not use the fixture, so it clears the static data itself before and after.
    game::MasterDataManager::Clear();
    engine::EngineOptions options;
    options.assetsRoot = ROADWHEEL_ASSETS_DIR;
    engine::Engine engine(std::move(options));
    ASSERT_TRUE(MasterDataManager::Initialize());
    const auto skins = Skins();
    EXPECT_GE(skins.size(), 8u);
    const auto free = std::count_if(skins.begin(), skins.end(), [](const auto& skin) { return skin.second == 0; });
    // A price of 0 means free. At least two skins must be free, and the next check requires at
    // least one that is not.
    EXPECT_GE(free, 2);
    EXPECT_LT(free, static_cast<long>(skins.size()));
    game::MasterDataManager::Clear();
}
